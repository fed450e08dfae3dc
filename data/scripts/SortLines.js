// Sorts the lines of the text alphabetically, ignoring letter case. One undo step restores them.
var count = Editor.CountLines();
var lines = [];
for (var i = 0; i < count; i++)
    lines.push(Editor.GetLine(i));
lines.sort(function (a, b) {
    var x = a.toLowerCase(), y = b.toLowerCase();
    return x < y ? -1 : x > y ? 1 : 0;
});
var text = Editor.Text();
var ending = /(\r\n|\r|\n)$/.test(text) ? "\n" : "";
Editor.SetText(lines.join("\n") + ending);
