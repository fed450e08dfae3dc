#pragma once

// The byte recoding tables between the 8-bit charsets 1 to 8 and their counterpart code pages.
// Charsets 0, 9 and 10 (and every byte below 80) map to themselves.

// The byte of the counterpart code page that a byte of the charset stands for.
unsigned char RecodeTableToWorking(int charset, unsigned char byte);
// The byte of the charset that a byte of the counterpart code page is written as.
unsigned char RecodeTableFromWorking(int charset, unsigned char byte);
// The code page the tables of a charset lead to (1251 for KOI8-R, 1250 for Latin 2, ...); 0 for
// charsets without tables.
int RecodeTableCodePage(int charset);
