// Wraps the selection in an HTML tag; the caret ends up after the wrapped text.
var tag = Application.InputText("Wrap in Tag", "Tag name:", "b");
if (tag !== "")
    Editor.InsertTextEx("<" + tag + ">|</" + tag + ">");
