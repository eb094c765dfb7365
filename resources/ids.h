// The ids of the program's resources, commands, dialogs and their controls,
// and the help panels the dialogs ask for. Templates, dialog procedures and
// tests all use these names; the numbers are those of the design.
#pragma once

#include "pm/win/pmwin.h"

// ---- Main window ----------------------------------------------------------------
// The frame's resources share its id: menu, accelerator table, icon, help
// subtable.
constexpr USHORT ID_MAINWINDOW = 256;
constexpr USHORT ID_TOOLBAR = 255;     // menu resource of the toolbar
constexpr USHORT ID_STATUSLINE = 254;  // the status line, a child of the frame
constexpr USHORT ID_HELPTABLE = 9999;

// Commands of the menu bar, the toolbar and the accelerators. The pull-downs
// carry the ids of their items in the menu bar.
constexpr USHORT CMD_FILE = 100;  // pull-down "~Datei"
constexpr USHORT CMD_OPEN = 105;
constexpr USHORT CMD_NEW = 110;
constexpr USHORT CMD_CLOSE = 115;
constexpr USHORT CMD_SAVE = 117;
constexpr USHORT CMD_EXPORT = 118;
constexpr USHORT CMD_IMPORT = 120;
constexpr USHORT CMD_EXCHANGE = 121;  // "Für ~andere Programme exportieren..."
constexpr USHORT CMD_SEPARATOR = 125;  // the separators of the pull-downs
constexpr USHORT CMD_EXIT = 130;
constexpr USHORT CMD_EDIT = 200;  // pull-down "~Bearbeiten"
constexpr USHORT CMD_NEW_ENTRIES = 205;
constexpr USHORT CMD_EDIT_VOCABULARY = 210;
constexpr USHORT CMD_PRINT = 405;
constexpr USHORT CMD_QUERY = 500;  // pull-down "~Abfragen"
constexpr USHORT CMD_QUERY_GERMAN_FOREIGN = 505;
constexpr USHORT CMD_QUERY_FOREIGN_GERMAN = 510;
constexpr USHORT CMD_HELP = 700;  // pull-down "~Hilfe"
constexpr USHORT CMD_HELP_INDEX = 705;
constexpr USHORT CMD_HELP_GENERAL = 710;
constexpr USHORT CMD_HELP_USING = 715;
constexpr USHORT CMD_PRODUCT_INFO = 720;
constexpr USHORT CMD_BUILD_INFO = 730;  // accelerator Ctrl+L only

// ---- Dialog 265: product information ------------------------------------------------
constexpr USHORT DLG_PRODINFO = 265;
constexpr USHORT PRODINFO_NAME = 266;
constexpr USHORT PRODINFO_SUBTITLE = 258;
constexpr USHORT PRODINFO_VERSION = 257;
constexpr USHORT PRODINFO_OK = DID_ERROR;

// ---- Dialog 800: a new vocabulary file ------------------------------------------------
constexpr USHORT DLG_NEWFILE = 800;
constexpr USHORT NEWFILE_NAME = 801;
constexpr USHORT NEWFILE_NAME_LABEL = 802;
constexpr USHORT NEWFILE_LANGUAGE = 803;
constexpr USHORT NEWFILE_LANGUAGE_LABEL = 804;
constexpr USHORT NEWFILE_CREATE = 805;
constexpr USHORT NEWFILE_CANCEL = 806;
constexpr USHORT NEWFILE_DESCRIPTION = 807;
constexpr USHORT NEWFILE_DESCRIPTION_LABEL = 808;
constexpr USHORT NEWFILE_HELP = 809;
constexpr USHORT HELP_NEWFILE = 10010;

// ---- Dialog 900: new entries ------------------------------------------------------------
constexpr USHORT DLG_NEWENTRY = 900;
constexpr USHORT NEWENTRY_TRANS1 = 901;  // German meanings
constexpr USHORT NEWENTRY_TRANS2 = 902;
constexpr USHORT NEWENTRY_FOREIGN1 = 903;  // foreign forms
constexpr USHORT NEWENTRY_FOREIGN_LABEL = 904;
constexpr USHORT NEWENTRY_TRANS3 = 905;
constexpr USHORT NEWENTRY_TRANS4 = 906;
constexpr USHORT NEWENTRY_FOREIGN2 = 907;
constexpr USHORT NEWENTRY_TRANS_LABEL = 908;
constexpr USHORT NEWENTRY_HEADING = 909;
constexpr USHORT NEWENTRY_RULE_TOP = 910;
constexpr USHORT NEWENTRY_RULE_BOTTOM = 911;
constexpr USHORT NEWENTRY_DATE_LABEL = 913;
// The radio buttons "1" to "10" of the learning stage: stage n is 913 + n.
constexpr USHORT NEWENTRY_LS(int stage) { return static_cast<USHORT>(913 + stage); }
constexpr USHORT NEWENTRY_LS_GROUP = 924;
constexpr USHORT NEWENTRY_DATE = 925;
constexpr USHORT NEWENTRY_SAVE = 926;
constexpr USHORT NEWENTRY_DISCARD = 927;
constexpr USHORT NEWENTRY_LEAVE = 928;
constexpr USHORT NEWENTRY_COUNT = 932;
constexpr USHORT NEWENTRY_COUNT_LABEL = 933;
constexpr USHORT NEWENTRY_HELP = 934;
constexpr USHORT HELP_NEWENTRY = 20005;

// ---- Dialog 1400: the list editor ----------------------------------------------------------
constexpr USHORT DLG_EDITVOC = 1400;
constexpr USHORT EDITVOC_BAR_LEFT = 1401;
constexpr USHORT EDITVOC_BAR_TOP_LEFT = 1402;
constexpr USHORT EDITVOC_HEADING = 1403;
constexpr USHORT EDITVOC_BAR_TOP_RIGHT = 1404;
constexpr USHORT EDITVOC_LIST = 1405;  // row i shows the entry at position i + 1
constexpr USHORT EDITVOC_SEARCH = 1406;
constexpr USHORT EDITVOC_DELETE = 1407;
constexpr USHORT EDITVOC_PRINT = 1408;
constexpr USHORT EDITVOC_SORT_AL = 1409;  // sort buttons
constexpr USHORT EDITVOC_SORT_LS = 1410;
constexpr USHORT EDITVOC_SORT_ED = 1411;
constexpr USHORT EDITVOC_SORT_WI = 1412;
constexpr USHORT EDITVOC_LEGEND_UP = 1413;
constexpr USHORT EDITVOC_SORT_LD = 1414;
constexpr USHORT EDITVOC_QUIT = 1415;
constexpr USHORT EDITVOC_TOTAL_LABEL = 1416;
constexpr USHORT EDITVOC_TOTAL = 1417;
constexpr USHORT EDITVOC_CHANGE = 1418;
constexpr USHORT EDITVOC_MARK = 1419;
constexpr USHORT EDITVOC_UNMARK = 1420;
constexpr USHORT EDITVOC_MARK_GROUP = 1421;
constexpr USHORT EDITVOC_UPDATE = 1422;
constexpr USHORT EDITVOC_HEAD_LS = 1423;  // column headings
constexpr USHORT EDITVOC_HEAD_DATE = 1424;
constexpr USHORT EDITVOC_HEAD_TEXT = 1425;
constexpr USHORT EDITVOC_SORT_GROUP = 1426;
constexpr USHORT EDITVOC_SPECIFY = 1427;
constexpr USHORT EDITVOC_LEGEND_DOWN = 1428;
constexpr USHORT EDITVOC_HELP = 1429;
constexpr USHORT HELP_EDITVOC = 20010;

// ---- Dialog 1500: changing an entry ------------------------------------------------------------
constexpr USHORT DLG_CHANGE = 1500;
constexpr USHORT CHANGE_FOREIGN1 = 1501;
constexpr USHORT CHANGE_TRANS1 = 1502;
constexpr USHORT CHANGE_RULE_TOP = 1503;
constexpr USHORT CHANGE_HEADING = 1504;
constexpr USHORT CHANGE_FOREIGN_LABEL = 1505;
constexpr USHORT CHANGE_TRANS_LABEL = 1506;
constexpr USHORT CHANGE_TRANS2 = 1507;
constexpr USHORT CHANGE_TRANS4 = 1508;
constexpr USHORT CHANGE_TRANS3 = 1509;
constexpr USHORT CHANGE_FOREIGN2 = 1510;
constexpr USHORT CHANGE_RULE_BOTTOM = 1511;
constexpr USHORT CHANGE_HELP = 1512;
// The radio buttons "1" to "10" of the learning stage: stage n is 1512 + n.
constexpr USHORT CHANGE_LS(int stage) { return static_cast<USHORT>(1512 + stage); }
constexpr USHORT CHANGE_INPUT_DAY = 1523;  // entry date
constexpr USHORT CHANGE_INPUT_YEAR = 1525;
constexpr USHORT CHANGE_INPUT_MONTH = 1526;
constexpr USHORT CHANGE_INPUT_LABEL = 1527;
constexpr USHORT CHANGE_INPUT_DOT1 = 1528;
constexpr USHORT CHANGE_INPUT_DOT2 = 1529;
constexpr USHORT CHANGE_PREVIOUS = 1530;
constexpr USHORT CHANGE_NEXT = 1531;
constexpr USHORT CHANGE_SAVE = 1532;
constexpr USHORT CHANGE_DISCARD = 1533;
constexpr USHORT CHANGE_LAST_LABEL = 1534;  // date of the last query
constexpr USHORT CHANGE_LAST_DAY = 1535;
constexpr USHORT CHANGE_LAST_MONTH = 1536;
constexpr USHORT CHANGE_LAST_YEAR = 1537;
constexpr USHORT CHANGE_LAST_DOT1 = 1538;
constexpr USHORT CHANGE_LAST_DOT2 = 1539;
constexpr USHORT CHANGE_REPEAT = 1541;  // counters
constexpr USHORT CHANGE_REPEAT_LABEL = 1542;
constexpr USHORT CHANGE_FALSE = 1543;
constexpr USHORT CHANGE_FALSE_LABEL = 1544;
constexpr USHORT CHANGE_TRUE = 1545;
constexpr USHORT CHANGE_TRUE_LABEL = 1546;
constexpr USHORT CHANGE_COUNTER_GROUP = 1547;
constexpr USHORT CHANGE_LS_GROUP = 1548;
constexpr USHORT CHANGE_NEXT_MARK = 1549;

// ---- Dialog 1600: search ----------------------------------------------------------------------------
constexpr USHORT DLG_SEARCH = 1600;
constexpr USHORT SEARCH_HEADING = 1601;
constexpr USHORT SEARCH_RULE_TOP = 1602;
constexpr USHORT SEARCH_TEXT_LABEL = 1603;
constexpr USHORT SEARCH_TEXT = 1604;
constexpr USHORT SEARCH_RULE_BOTTOM = 1605;
constexpr USHORT SEARCH_START = 1606;
constexpr USHORT SEARCH_CANCEL = 1607;
constexpr USHORT SEARCH_HELP = 1608;
constexpr USHORT HELP_SEARCH = 20012;

// ---- Dialog 2000: marking by conditions -------------------------------------------------------------
constexpr USHORT DLG_SPECIFY = 2000;
constexpr USHORT SPECIFY_HEADING = 2001;
constexpr USHORT SPECIFY_RULE = 2002;
constexpr USHORT SPECIFY_NEW = 2003;  // "Neue Vokabeln"
constexpr USHORT SPECIFY_LS = 2004;   // "Bestimmter Lernstatus"
constexpr USHORT SPECIFY_LS_FROM = 2005;
constexpr USHORT SPECIFY_LS_TO = 2006;
constexpr USHORT SPECIFY_DATE_FROM_LABEL = 2007;  // "von" before the first date
constexpr USHORT SPECIFY_LS_TO_LABEL = 2008;      // "bis" between the stage fields
constexpr USHORT SPECIFY_DATE = 2009;             // "Bestimmtes Datum"
constexpr USHORT SPECIFY_FROM_DAY = 2010;
constexpr USHORT SPECIFY_FROM_MONTH = 2011;
constexpr USHORT SPECIFY_FROM_YEAR = 2012;
constexpr USHORT SPECIFY_LS_FROM_LABEL = 2013;  // "von" before the first stage field
constexpr USHORT SPECIFY_FROM_DOT1 = 2014;
constexpr USHORT SPECIFY_FROM_DOT2 = 2015;
constexpr USHORT SPECIFY_TO_DAY = 2016;
constexpr USHORT SPECIFY_TO_MONTH = 2017;
constexpr USHORT SPECIFY_TO_YEAR = 2018;
constexpr USHORT SPECIFY_TO_DOT1 = 2019;
constexpr USHORT SPECIFY_TO_DOT2 = 2020;
constexpr USHORT SPECIFY_DATE_TO_LABEL = 2021;  // "bis" before the second date
constexpr USHORT SPECIFY_ENTRYDATE = 2022;      // "Eingabedatum"
constexpr USHORT SPECIFY_LASTDATE = 2023;       // "Zuletzt abgefragt"
constexpr USHORT SPECIFY_OPTIONS_GROUP = 2024;
constexpr USHORT SPECIFY_OK = 2025;
constexpr USHORT SPECIFY_CANCEL = 2026;
constexpr USHORT SPECIFY_DATE_GROUP = 2027;
constexpr USHORT SPECIFY_LS_GROUP = 2028;
constexpr USHORT SPECIFY_SAVE_OPTIONS = 2029;
constexpr USHORT SPECIFY_HELP = 2030;
constexpr USHORT HELP_SPECIFY = 20015;

// ---- Dialog 1300: the drill ----------------------------------------------------------------------
constexpr USHORT DLG_DRILL = 1300;
constexpr USHORT DRILL_HEADING = 1201;
constexpr USHORT DRILL_SHOWN1 = 1202;  // the shown side, one form per line
constexpr USHORT DRILL_SHOWN_LABEL = 1301;
constexpr USHORT DRILL_SHOWN2 = 1302;
constexpr USHORT DRILL_SHOWN3 = 1333;
constexpr USHORT DRILL_SHOWN4 = 1334;
constexpr USHORT DRILL_BAR1 = 1303;
constexpr USHORT DRILL_ANSWER = 1304;
constexpr USHORT DRILL_ANSWER_LABEL = 1305;
constexpr USHORT DRILL_BAR2 = 1306;
constexpr USHORT DRILL_STATUS_LABEL = 1307;
constexpr USHORT DRILL_BAR3 = 1308;
constexpr USHORT DRILL_SHOW_TOTALS = 1309;  // "Auswertung zeigen"
constexpr USHORT DRILL_PANEL = 1310;
constexpr USHORT DRILL_PANEL_FRAME = 1311;
constexpr USHORT DRILL_RIGHT = 1312;  // totals of the drill
constexpr USHORT DRILL_WRONG = 1313;
constexpr USHORT DRILL_PERCENT = 1314;
constexpr USHORT DRILL_PERCENT_LABEL = 1315;
constexpr USHORT DRILL_RIGHT_LABEL = 1316;
constexpr USHORT DRILL_WRONG_LABEL = 1317;
constexpr USHORT DRILL_BAR4 = 1318;
constexpr USHORT DRILL_TOTAL_RIGHT_LABEL = 1320;  // statistics of the entry
constexpr USHORT DRILL_LS = 1321;
constexpr USHORT DRILL_LS_LABEL = 1322;
constexpr USHORT DRILL_OK = 1324;
constexpr USHORT DRILL_LAST = 1325;
constexpr USHORT DRILL_LAST_LABEL = 1326;
constexpr USHORT DRILL_ENTRY_PERCENT = 1327;
constexpr USHORT DRILL_TOTAL_WRONG_LABEL = 1328;
constexpr USHORT DRILL_SLIDER = 1329;
constexpr USHORT DRILL_BAR5 = 1330;
constexpr USHORT DRILL_REMAINING_LABEL = 1331;
constexpr USHORT DRILL_REMAINING = 1332;
constexpr USHORT DRILL_ENTRY_PERCENT_LABEL = 1335;
constexpr USHORT DRILL_TOTAL_RIGHT = 1336;
constexpr USHORT DRILL_TOTAL_WRONG = 1337;
constexpr USHORT DRILL_CANCEL = DID_CANCEL;  // "~Abbrechen", the command of Esc too
constexpr USHORT DRILL_HELP = 1340;
constexpr USHORT HELP_DRILL = 50005;

// ---- Dialog 1800: query selection --------------------------------------------------------------
constexpr USHORT DLG_QUERY = 1800;
constexpr USHORT QUERY_HEADING = 1801;
constexpr USHORT QUERY_BAR = 1802;
constexpr USHORT QUERY_LS_GROUP = 1803;
// The check boxes "1" to "10" of the learning stages: stage n is 1803 + n.
constexpr USHORT QUERY_LS(int stage) { return static_cast<USHORT>(1803 + stage); }
constexpr USHORT QUERY_ALL_STAGES = 1814;  // "1-10"
constexpr USHORT QUERY_MODE_GROUP = 1815;  // "Nach Datum abfragen?"
constexpr USHORT QUERY_ENTRYDATE = 1816;   // "Eingabedatum"
constexpr USHORT QUERY_LIMIT = 1817;       // "Datumsbegrenzung"
constexpr USHORT QUERY_WHOLE = 1818;       // "Gesamte Datei"
constexpr USHORT QUERY_FROM_DAY = 1819;
constexpr USHORT QUERY_FROM_MONTH = 1820;
constexpr USHORT QUERY_FROM_YEAR = 1821;
constexpr USHORT QUERY_LASTDATE = 1822;  // "Zul. Abgefragt"
constexpr USHORT QUERY_TO_DAY = 1823;
constexpr USHORT QUERY_TO_MONTH = 1824;
constexpr USHORT QUERY_TO_YEAR = 1825;
constexpr USHORT QUERY_BAR2 = 1826;         // opens the second radio group
constexpr USHORT QUERY_TODAY = 1827;        // "Heute"
constexpr USHORT QUERY_BEGIN = 1828;        // "Beginn"
constexpr USHORT QUERY_DATES_GROUP = 1829;  // "Abfragedatum festlegen"
constexpr USHORT QUERY_START = 1830;        // "~Beginnen"
constexpr USHORT QUERY_CANCEL = 1831;
constexpr USHORT QUERY_FROM_LABEL = 1832;  // "von"
constexpr USHORT QUERY_SAVE_OPTIONS = 1833;
constexpr USHORT QUERY_TO_LABEL = 1834;  // "bis"
constexpr USHORT QUERY_COUNT_GROUP = 1835;
constexpr USHORT QUERY_SLIDER = 1836;
constexpr USHORT QUERY_COUNT = 1837;
constexpr USHORT QUERY_STANDARD = 1838;
constexpr USHORT QUERY_HELP = 1839;
constexpr USHORT HELP_QUERY = 50000;

// ---- Dialog 1900: the right answer after a wrong one ----------------------------------------------
constexpr USHORT DLG_WRONG = 1900;
constexpr USHORT WRONG_HEADING = 1901;
constexpr USHORT WRONG_BAR = 1902;
constexpr USHORT WRONG_LABEL = 1903;
constexpr USHORT WRONG_FORM1 = 1904;  // the expected forms, one per line
constexpr USHORT WRONG_FORM2 = 1905;
constexpr USHORT WRONG_FORM3 = 1906;
constexpr USHORT WRONG_FORM4 = 1907;
constexpr USHORT WRONG_LS1 = 1908;    // "LS ~1": result 1
constexpr USHORT WRONG_KEEP = 1909;   // "LS ~lassen": result 3
constexpr USHORT WRONG_LOWER = 1910;  // "LS ~-1": result 2
constexpr USHORT WRONG_HELP = 1912;
constexpr USHORT HELP_WRONG = 50015;

// ---- Dialog 2100: print settings ------------------------------------------------------------------
constexpr USHORT DLG_PRINT = 2100;
constexpr USHORT PRINT_HEADING = 2101;
constexpr USHORT PRINT_RULE = 2102;
constexpr USHORT PRINT_COPIES_LABEL = 2103;
constexpr USHORT PRINT_COPIES = 2104;
constexpr USHORT PRINT_DEVICE_LABEL = 2105;
constexpr USHORT PRINT_DEVICE = 2106;        // the print queues
constexpr USHORT PRINT_SAVE_OPTIONS = 2107;  // "Optionen sichern"
constexpr USHORT PRINT_FONT_LABEL = 2108;
constexpr USHORT PRINT_SORT = 2109;  // the sort orders
constexpr USHORT PRINT_SORT_LABEL = 2110;
constexpr USHORT PRINT_CHANGE_FONT = 2111;  // "~Ändern"
constexpr USHORT PRINT_PAPER = 2112;
constexpr USHORT PRINT_PAPER_LABEL = 2113;
constexpr USHORT PRINT_START = 2114;  // "~Druck starten"
constexpr USHORT PRINT_CANCEL = 2115;
constexpr USHORT PRINT_FONT = 2116;  // the font family, read-only
constexpr USHORT PRINT_HELP = 2117;
constexpr USHORT HELP_PRINT = 40005;

// ---- Dialog 2300: the learning progress ("Lernstand") --------------------------------------------
constexpr USHORT CMD_PROGRESS = 520;  // "~Lernstand..." in "~Abfragen"
constexpr USHORT DLG_PROGRESS = 2300;
constexpr USHORT PROGRESS_BAR_LEFT = 2301;
constexpr USHORT PROGRESS_BAR_TOP_LEFT = 2302;
constexpr USHORT PROGRESS_HEADING = 2303;
constexpr USHORT PROGRESS_BAR_TOP_RIGHT = 2304;
constexpr USHORT PROGRESS_CHART = 2305;         // the bars of the stages 1 to 10, painted by the dialog
constexpr USHORT PROGRESS_COUNTS_GROUP = 2306;  // "Vokabeln"
constexpr USHORT PROGRESS_TOTAL_LABEL = 2307;
constexpr USHORT PROGRESS_TOTAL = 2308;
constexpr USHORT PROGRESS_NEVER_LABEL = 2309;
constexpr USHORT PROGRESS_NEVER = 2310;
constexpr USHORT PROGRESS_TODAY_LABEL = 2311;
constexpr USHORT PROGRESS_TODAY = 2312;
constexpr USHORT PROGRESS_OUTSIDE_LABEL = 2313;  // shown only when an entry has a stage outside 1..10
constexpr USHORT PROGRESS_OUTSIDE = 2314;
constexpr USHORT PROGRESS_MISSED_LABEL = 2315;
constexpr USHORT PROGRESS_MISSED_HEAD = 2316;  // the column headings of the list
constexpr USHORT PROGRESS_MISSED = 2317;       // the twenty most missed entries
constexpr USHORT PROGRESS_SAVE = 2318;         // "Als Bild ~speichern..."
constexpr USHORT PROGRESS_CLOSE = 2319;        // "~Schließen"
constexpr USHORT PROGRESS_HELP = 2320;
constexpr USHORT PROGRESS_DUE_LABEL = 2321;  // "Heute fällig"
constexpr USHORT PROGRESS_DUE = 2322;        // the entries due today by the stored intervals
constexpr USHORT HELP_PROGRESS = 50025;

// ---- Dialog 2400: the drill on the due entries ("Fällige Vokabeln") -----------------------------
constexpr USHORT CMD_DUE = 515;  // "~Fällige Vokabeln..." in "~Abfragen"
constexpr USHORT DLG_DUE = 2400;
constexpr USHORT DUE_STAGES_GROUP = 2401;   // "Lernstufen"
constexpr USHORT DUE_INTERVAL_HEAD = 2402;  // column heading "Abstand"
constexpr USHORT DUE_COUNT_HEAD = 2403;     // column heading "Fällig"
// The rows of the stages 1 to 10: the label "Stufe n", the interval field,
// the unit "Tage" and the read-only number of due entries.
constexpr USHORT DUE_STAGE_LABEL(int stage) { return static_cast<USHORT>(2410 + stage); }
constexpr USHORT DUE_INTERVAL(int stage) { return static_cast<USHORT>(2420 + stage); }
constexpr USHORT DUE_DAYS_LABEL(int stage) { return static_cast<USHORT>(2430 + stage); }
constexpr USHORT DUE_COUNT(int stage) { return static_cast<USHORT>(2440 + stage); }
constexpr USHORT DUE_TOTAL_LABEL = 2451;  // "Heute fällig:"
constexpr USHORT DUE_TOTAL = 2452;
constexpr USHORT DUE_NEVER = 2453;  // "Nie abgefragte einbeziehen"
constexpr USHORT DUE_DIRECTION_GROUP = 2454;
constexpr USHORT DUE_GERMAN_FOREIGN = 2455;  // "Deutsch-Fremdsprache"
constexpr USHORT DUE_FOREIGN_GERMAN = 2456;  // "Fremdsprache-Deutsch"
constexpr USHORT DUE_MAX_LABEL = 2457;       // "Höchstens:"
constexpr USHORT DUE_MAX = 2458;             // the number of questions
constexpr USHORT DUE_MAX_UNIT = 2463;        // "Fragen"
constexpr USHORT DUE_START = 2459;           // "~Beginnen"
constexpr USHORT DUE_STANDARD = 2460;        // "~Standard": the default intervals
constexpr USHORT DUE_CANCEL = 2461;
constexpr USHORT DUE_HELP = 2462;
constexpr USHORT HELP_DUE = 50030;

// ---- Dialog 2500: choosing what flash cards and the choice of four ask ------------------------
// One template for "Karteikarten" and "Auswahlabfrage"; the title says which.
constexpr USHORT CMD_CARDS = 525;   // "~Karteikarten..." in "~Abfragen"
constexpr USHORT CMD_CHOICE = 530;  // "~Auswahlabfrage..." in "~Abfragen"
constexpr USHORT DLG_CHOOSE = 2500;
constexpr USHORT CHOOSE_DIRECTION_GROUP = 2501;  // "Richtung"
constexpr USHORT CHOOSE_GERMAN_FOREIGN = 2502;   // "Deutsch-Fremdsprache"
constexpr USHORT CHOOSE_FOREIGN_GERMAN = 2503;   // "Fremdsprache-Deutsch"
constexpr USHORT CHOOSE_WHICH_GROUP = 2504;      // "Welche Vokabeln"
constexpr USHORT CHOOSE_DUE = 2505;              // "Fällige Vokabeln"
constexpr USHORT CHOOSE_ALL = 2506;              // "Alle Vokabeln"
constexpr USHORT CHOOSE_STAGES = 2507;           // "Lernstatus"
constexpr USHORT CHOOSE_FROM_LABEL = 2508;       // "von"
constexpr USHORT CHOOSE_FROM = 2509;
constexpr USHORT CHOOSE_TO_LABEL = 2510;  // "bis"
constexpr USHORT CHOOSE_TO = 2511;
constexpr USHORT CHOOSE_RANDOM = 2512;     // "Zufällige Reihenfolge"
constexpr USHORT CHOOSE_MAX_LABEL = 2513;  // "Höchstens:"
constexpr USHORT CHOOSE_MAX = 2514;
constexpr USHORT CHOOSE_MAX_UNIT = 2515;     // "Fragen"
constexpr USHORT CHOOSE_COUNT_LABEL = 2516;  // "Ausgewählt:"
constexpr USHORT CHOOSE_COUNT = 2517;        // the entries that will be asked
constexpr USHORT CHOOSE_START = 2518;        // "~Beginnen"
constexpr USHORT CHOOSE_CANCEL = 2519;
constexpr USHORT CHOOSE_HELP = 2520;
constexpr USHORT HELP_CHOOSE = 50035;

// ---- Dialog 2600: flash cards ("Karteikarten") ---------------------------------------------------
constexpr USHORT DLG_CARDS = 2600;
constexpr USHORT CARD_PROGRESS = 2601;  // "Karte i von n"
constexpr USHORT CARD_RIGHT = 2602;     // "Gewusst: a"
constexpr USHORT CARD_WRONG = 2603;     // "Nicht gewusst: b"
constexpr USHORT CARD_QUESTION(int line) { return static_cast<USHORT>(2610 + line); }  // lines 0 to 3
constexpr USHORT CARD_ANSWER(int line) { return static_cast<USHORT>(2620 + line); }    // lines 0 to 3
constexpr USHORT CARD_REVEAL = 2604;   // "~Aufdecken"
constexpr USHORT CARD_KNOWN = 2605;    // "~Gewusst"
constexpr USHORT CARD_UNKNOWN = 2606;  // "~Nicht gewusst"
constexpr USHORT CARD_END = 2607;      // "~Beenden"
constexpr USHORT CARD_HELP = 2608;
constexpr USHORT CARD_RULE = 2609;  // between the question and the answer
constexpr USHORT HELP_CARDS = 50040;

// ---- Dialog 2700: the choice of four ("Auswahlabfrage") -----------------------------------------
constexpr USHORT DLG_CHOICE = 2700;
constexpr USHORT CHOICE_PROGRESS = 2701;  // "Frage i von n"
constexpr USHORT CHOICE_RIGHT = 2702;     // "Richtig: a"
constexpr USHORT CHOICE_WRONG = 2703;     // "Falsch: b"
constexpr USHORT CHOICE_QUESTION(int line) { return static_cast<USHORT>(2710 + line); }  // lines 0 to 3
constexpr USHORT CHOICE_BUTTON(int n) { return static_cast<USHORT>(2720 + n); }         // answers 0 to 3
constexpr USHORT CHOICE_VERDICT = 2704;  // "Richtig ist: ..." after a wrong choice
constexpr USHORT CHOICE_END = 2705;      // "~Beenden"
constexpr USHORT CHOICE_HELP = 2706;
constexpr USHORT CHOICE_RULE = 2707;  // between the question and the answers
constexpr USHORT HELP_CHOICE = 50045;

// ---- Dialog 2200: checking an import ------------------------------------------------------------
constexpr USHORT DLG_IMPORT = 2200;
constexpr USHORT IMPORT_HEADING = 2201;
constexpr USHORT IMPORT_RULE = 2202;
constexpr USHORT IMPORT_FILE = 2203;    // the file's name
constexpr USHORT IMPORT_FORMAT = 2204;  // its form and character set
constexpr USHORT IMPORT_LIST_HEAD = 2205;
constexpr USHORT IMPORT_LIST = 2206;  // one row per non-empty line, with its verdict
constexpr USHORT IMPORT_COUNT_GROUP = 2207;
// The label and the count of each verdict (ImportVerdict, exchange/import.h).
constexpr USHORT IMPORT_COUNT_LABEL(int verdict) { return static_cast<USHORT>(2210 + verdict); }
constexpr USHORT IMPORT_COUNT(int verdict) { return static_cast<USHORT>(2220 + verdict); }
constexpr USHORT IMPORT_CUT = 2230;   // "Zu lange Texte kürzen"
constexpr USHORT IMPORT_SWAP = 2231;  // "Spalten tauschen"
constexpr USHORT IMPORT_TAKE = 2232;  // "~Übernehmen"
constexpr USHORT IMPORT_CANCEL = 2233;
constexpr USHORT IMPORT_HELP = 2234;
constexpr USHORT HELP_IMPORT = 10035;
constexpr USHORT HELP_EXCHANGE = 10040;  // the export for other programs
