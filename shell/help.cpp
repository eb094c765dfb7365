#include "shell/help.h"

#include "pm/pmhelp.h"
#include "shell/stline.h"
#include "store/message.h"

// The help manager answers 0 when it has shown the panel; a request to no
// help instance answers 0 as well and so shows nothing.
void Dialog_Help(USHORT panel) {
  if (LONGFROMMR(WinSendMsg(hHelp, HM_DISPLAY_HELP, MPFROMSHORT(panel), MPFROMSHORT(HM_RESOURCEID))) != 0)
    DisplayMessage("Hilfe - Fehler");
}
