// The dialog host's own resources: a probe dialog that follows the dialogs'
// pattern with a text field, a check box, a Browse button that opens the
// common file dialog, a list box and a combo box, and a Help button. Shared by its .rc file, the
// host and the test that drives it.
#pragma once

#define IDD_PROBE 900
#define IDC_PROBE_NAME 2001     // edit: the record's text
#define IDC_PROBE_CHECKED 2002  // check box: the record's flag
#define IDC_PROBE_BROWSE 2003   // opens the file dialog; the chosen path goes to the text
#define IDC_PROBE_HELP 2004
#define IDC_PROBE_LIST 2005   // list box of the probe lines, the second selected
#define IDC_PROBE_COMBO 2006  // drop-down list of the probe lines

#define PROBE_CAPTION "Dialog probe"
#define PROBE_FILE_CAPTION "Probe open"
#define PROBE_HELP_CONTEXT 41099
