// The dialog host's own resources: a probe dialog that follows the dialogs'
// pattern with a text field, a check box, a Browse button that opens the
// common file dialog, a list box and a combo box, and a Help button; and a
// dialog whose controls are too small for their texts in any font. Shared by
// its .rc file, the host and the test that drives it.
#pragma once

#define IDD_PROBE 900
#define IDC_PROBE_NAME 2001     // edit: the record's text
#define IDC_PROBE_CHECKED 2002  // check box: the record's flag
#define IDC_PROBE_BROWSE 2003   // opens the file dialog; the chosen path goes to the text
#define IDC_PROBE_HELP 2004
#define IDC_PROBE_LIST 2005   // list box of the probe lines, the second selected
#define IDC_PROBE_COMBO 2006  // drop-down list of the probe lines

// The tight dialog: a label beside a field, a paragraph above a row of
// buttons, a radio button in a group box beside a button, a check box.
#define IDD_TIGHT 901
#define IDC_TIGHT_LABEL 2101
#define IDC_TIGHT_FIELD 2102
#define IDC_TIGHT_PARAGRAPH 2103
#define IDC_TIGHT_GROUP 2104
#define IDC_TIGHT_RADIO 2105
#define IDC_TIGHT_BESIDE 2106
#define IDC_TIGHT_CHECK 2107

#define PROBE_CAPTION "Dialog probe"
#define TIGHT_CAPTION "Tight dialog"
#define PROBE_FILE_CAPTION "Probe open"
#define PROBE_HELP_CONTEXT 41099
