#include "shell/dlgMain.h"

#include "shell/wdgActionList.h"

void TMainDialog::CreateMenus()
{
}
