#pragma once

// How lines end: CR LF, LF or CR. The editor control keeps a document's style, the encodings
// detect and write it, and the history remembers it by these numbers.

enum TLineBreakStyle { lbDos = 0, lbUnix = 1, lbMac = 2 };
