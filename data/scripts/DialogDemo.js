// Builds a small dialog with the dialog storage and inserts what was entered.
var d = Application.Dialog();
d.ClearItems();
d.AddItem("lblName", "10;12;label;Name:;-");
d.AddItem("edtName", "80;8;edit;World;180");
d.AddItem("cbGreeting", "80;40;combobox;Hello|Good morning|Good evening;180");
d.AddItem("chkShout", "80;72;checkbox;Shout;0");
if (d.Show("Greeting", "Whom shall we greet?", 300, 110)) {
    var r = d.Result();
    var line = r.Item("cbGreeting") + ", " + r.Item("edtName") + "!";
    if (r.Item("chkShout") === "True")
        line = line.toUpperCase();
    Editor.InsertText(line + "\n");
}
