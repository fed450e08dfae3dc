// Counts the words of the selection (or of the whole text) and shows the result.
var text = Editor.Selected();
var where = "selection";
if (text === "") {
    text = Editor.Text();
    where = "text";
}
var words = text.match(/[A-Za-z0-9_\u00C0-\uFFFF]+/g);
var count = words === null ? 0 : words.length;
Storage.AddItem("LastWordCount", count);
Application.Message("Count Words", "The " + where + " holds " + count + " words.", 64);
