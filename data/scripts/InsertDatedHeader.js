// Inserts a comment header with the file's name and today's date at the start of the text.
var d = new Date();
function two(n) { return (n < 10 ? "0" : "") + n; }
var date = d.getFullYear() + "-" + two(d.getMonth() + 1) + "-" + two(d.getDate());
var name = Application.FileName();
if (name === "")
    name = "(untitled)";
Editor.SetSelect(0, 0);
Editor.InsertText("/*\n * " + name + "\n * " + date + "\n */\n");
