// Style tables and keyword lists of the schemes painted by a Scintilla lexer chosen by name.
// Style numbers are those the Scintilla lexer emits; every style it emits needs a description, or
// the editor leaves that style unset.

#include "options/wdgNamedLexer.h"

namespace
{
// Shared by both the Visual Basic and the VBScript entries in cDefs, so a change here alters both
// schemes. The numbers run without gaps from 0 to 10. Date reuses the number role. Function takes
// srKeyword2 so that names from keyword set 2 look different from set 1. An unclosed string is
// shown with the error role.
constexpr TStyleDef cBasicStyles[] = {
    {0, "Default", srDefault},    {1, "Comment", srComment},
    {2, "Number", srNumber},      {3, "Keyword", srKeyword},
    {4, "String", srString},      {5, "Preprocessor", srPreprocessor},
    {6, "Operator", srOperator},  {7, "Identifier", srIdentifier},
    {8, "Date", srNumber},        {9, "Unclosed string", srError},
    {10, "Function", srKeyword2},
};

// Keyword set 1 of the Visual Basic entry: one space-separated list of lower-case words. Adjacent
// string literals join with nothing in between, so every fragment but the last ends in a space;
// dropping that space would fuse the last word of one fragment with the first word of the next
// into a single unknown word.
constexpr const char cVbKeywords[] =
    "addressof alias and as attribute base boolean byref byte byval call case compare const "
    "currency date decimal declare defbool defbyte defcur defdate defdbl defdec defint deflng "
    "defobj defsng defstr defvar dim do double each else elseif empty end enum eqv erase error "
    "event exit explicit false for friend function get global gosub goto if imp implements in "
    "input integer is let lib like line lock long loop lset me mod new next not nothing null "
    "object on open option optional or paramarray preserve print private property public "
    "raiseevent randomize redim rem resume return rset seek select set single static step stop "
    "string sub then to true type typeof until variant wend while with withevents xor";
// Keyword set 2 of both the Visual Basic and the VBScript entries, so one list of built-in
// function names serves both schemes. Words follow the same rule as cVbKeywords: lower case,
// separated by single spaces, with each fragment but the last ending in a space.
constexpr const char cVbFunctions[] =
    "abs array asc atn cbool cbyte ccur cdate cdbl chr cint clng cos createobject csng cstr cvar "
    "dateadd datediff datepart dateserial datevalue day dir doevents eof exp filelen fix format "
    "hex hour iif instr int isarray isdate isempty isnull isnumeric isobject lbound lcase left "
    "len loc lof log ltrim mid minute month msgbox now oct replace right rnd rtrim second sgn "
    "shell sin space split sqr str strcomp tan time timer trim ubound ucase val weekday year";
// Keyword set 1 of the VBScript entry only. It is shorter than cVbKeywords and has words that one
// lacks, such as class and execute, which is why the two Basic entries share the style table and
// function list but not this set.
constexpr const char cVbScriptKeywords[] =
    "and as byref byval call case class const dim do each else elseif empty end eqv erase error "
    "execute exit explicit false for function get goto if imp in is let loop me mod new next not "
    "nothing null on option or preserve private property public randomize redim rem resume "
    "select set step stop sub then to true until wend while with xor";

// Used only by the x86 Assembly entry, whose five keyword sets hold CPU instructions, FPU
// instructions, registers, directives and operand words. Those lists come in the same order as the
// styles numbered 6 to 10 here. Numbers run from 0 to 14 without gaps. Both instruction styles and
// Extended instruction share srKeyword, and Block comment shares srComment with Comment.
constexpr TStyleDef cAsmStyles[] = {
    {0, "Default", srDefault},
    {1, "Comment", srComment},
    {2, "Number", srNumber},
    {3, "String", srString},
    {4, "Operator", srOperator},
    {5, "Identifier", srIdentifier},
    {6, "CPU instruction", srKeyword},
    {7, "FPU instruction", srKeyword},
    {8, "Register", srKeyword2},
    {9, "Directive", srPreprocessor},
    {10, "Directive operand", srKeyword2},
    {11, "Block comment", srComment},
    {12, "Character", srString},
    {13, "Unclosed string", srError},
    {14, "Extended instruction", srKeyword},
};

// Used only by the Progress entry, which fills keyword set 1 alone. Style numbers are set per
// Scintilla lexer: here Number is 1 and Comment is 10, unlike most tables in this file. So a row
// cannot be copied from one table to another without checking its number. Task marker takes
// srLabel.
constexpr TStyleDef cAblStyles[] = {
    {0, "Default", srDefault},       {1, "Number", srNumber},
    {2, "Keyword", srKeyword},       {3, "String", srString},
    {4, "Character", srString},      {5, "Preprocessor", srPreprocessor},
    {6, "Operator", srOperator},     {7, "Identifier", srIdentifier},
    {8, "Block", srKeyword},         {9, "End", srKeyword},
    {10, "Comment", srComment},      {11, "Task marker", srLabel},
    {12, "Line comment", srComment},
};

// Used only by the Standard ML entry. Number 10 is absent, so Find returns nullptr for it,
// description() answers an empty string, and defaultColor and defaultFont fall back to the base
// QsciLexer values. The entry's second keyword set keeps the mixed-case words NONE and SOME
// exactly as written. The three nested comment levels all share srComment.
constexpr TStyleDef cSmlStyles[] = {
    {0, "Default", srDefault},
    {1, "Identifier", srIdentifier},
    {2, "Type name", srLabel},
    {3, "Keyword", srKeyword},
    {4, "Constructor", srKeyword2},
    {5, "Keyword 3", srKeyword2},
    {6, "Line number", srNumber},
    {7, "Operator", srOperator},
    {8, "Number", srNumber},
    {9, "Character", srString},
    {11, "String", srString},
    {12, "Comment", srComment},
    {13, "Nested comment", srComment},
    {14, "Nested comment 2", srComment},
    {15, "Nested comment 3", srComment},
};

// Used only by the KiXtart entry. Rows 0 to 10 are followed by Identifier at 31. That works
// because Find compares each row's Style field rather than using array positions, so the twelfth
// row answers for style 31. The entry fills keyword sets 1 to 3 with commands, functions and macro
// names, leaving sets 4 and 5 as nullptr.
constexpr TStyleDef cKixStyles[] = {
    {0, "Default", srDefault},        {1, "Comment", srComment},
    {2, "String", srString},          {3, "Single-quoted string", srString},
    {4, "Number", srNumber},          {5, "Variable", srVariable},
    {6, "Macro", srPreprocessor},     {7, "Keyword", srKeyword},
    {8, "Function", srKeyword2},      {9, "Operator", srOperator},
    {10, "Block comment", srComment}, {31, "Identifier", srIdentifier},
};

// Used only by the COBOL entry, whose keyword sets are filled at positions 1 and 3 with set 2 left
// as nullptr. That nullptr keeps "exec end-exec sql cics" at Keywords[2], where keywords(3) reads
// it; removing the nullptr would move the list to set 2. Unclosed string takes srError.
constexpr TStyleDef cCobolStyles[] = {
    {0, "Default", srDefault},
    {1, "Block comment", srComment},
    {2, "Comment", srComment},
    {3, "Doc comment", srComment},
    {4, "Number", srNumber},
    {5, "Keyword", srKeyword},
    {6, "String", srString},
    {7, "Character", srString},
    {8, "Extended keyword", srKeyword2},
    {9, "Preprocessor", srPreprocessor},
    {10, "Operator", srOperator},
    {11, "Identifier", srIdentifier},
    {12, "Unclosed string", srError},
};

constexpr TStyleDef cHaskellStyles[] = {
    {0, "Default", srDefault},
    {1, "Identifier", srIdentifier},
    {2, "Keyword", srKeyword},
    {3, "Number", srNumber},
    {4, "String", srString},
    {5, "Character", srString},
    {6, "Class", srLabel},
    {7, "Module", srLabel},
    {8, "Capital", srIdentifier},
    {9, "Data", srKeyword2},
    {10, "Import", srKeyword2},
    {11, "Operator", srOperator},
    {12, "Instance", srKeyword2},
    {13, "Line comment", srComment},
    {14, "Block comment", srComment},
    {15, "Block comment 2", srComment},
    {16, "Block comment 3", srComment},
    {17, "Pragma", srPreprocessor},
    {18, "Preprocessor", srPreprocessor},
    {19, "Unclosed string", srError},
    {20, "Reserved operator", srOperator},
    {21, "Literate comment", srComment},
    {22, "Literate code delimiter", srOperator},
};

// Used only by the Eiffel entry, whose scheme and language() name are both "Eiffel". The table is
// small, nine rows numbered 0 to 8. The entry has one keyword set, so keywords() answers nullptr
// for sets 2 to 5. String and Character share srString.
constexpr TStyleDef cEiffelStyles[] = {
    {0, "Default", srDefault},   {1, "Comment", srComment},       {2, "Number", srNumber},
    {3, "Keyword", srKeyword},   {4, "String", srString},         {5, "Character", srString},
    {6, "Operator", srOperator}, {7, "Identifier", srIdentifier}, {8, "Unclosed string", srError},
};

// Used only by the NSIS entry. Numbers run from 0 to 18 without gaps, with sections, pages, labels
// and function definitions all on srLabel. The entry's set 1 keeps instruction names in mixed case
// as written, and set 2 lists variable names that start with a dollar sign. Variable and Variable
// in string both take srVariable.
constexpr TStyleDef cNsisStyles[] = {
    {0, "Default", srDefault},
    {1, "Comment", srComment},
    {2, "String", srString},
    {3, "Left-quoted string", srString},
    {4, "Right-quoted string", srString},
    {5, "Instruction", srKeyword},
    {6, "Variable", srVariable},
    {7, "Label", srLabel},
    {8, "User defined", srKeyword2},
    {9, "Section", srLabel},
    {10, "Subsection", srLabel},
    {11, "Conditional definition", srPreprocessor},
    {12, "Macro definition", srPreprocessor},
    {13, "Variable in string", srVariable},
    {14, "Number", srNumber},
    {15, "Section group", srLabel},
    {16, "Page", srLabel},
    {17, "Function definition", srLabel},
    {18, "Block comment", srComment},
};

// Used only by the Inno Setup entry, one of the two entries that fill all five keyword sets. Those
// sets hold, in order: section names, setup directives, entry parameters, preprocessor directives
// and Pascal words. Numbers run from 0 to 12. Pascal comment shares srComment and Pascal keyword
// shares srKeyword with the plain styles.
constexpr TStyleDef cInnoStyles[] = {
    {0, "Default", srDefault},
    {1, "Comment", srComment},
    {2, "Keyword", srKeyword},
    {3, "Parameter", srKeyword2},
    {4, "Section", srLabel},
    {5, "Preprocessor", srPreprocessor},
    {6, "Inline expansion", srVariable},
    {7, "Pascal comment", srComment},
    {8, "Pascal keyword", srKeyword},
    {9, "User keyword", srKeyword2},
    {10, "String", srString},
    {11, "Single-quoted string", srString},
    {12, "Identifier", srIdentifier},
};

// Used only by the R entry. Set 1 mixes control words with constants such as TRUE, NA and Inf, and
// set 2 lists common base functions. Sets 3 to 5 are nullptr. Numbers run from 0 to 11. Both
// function styles take srKeyword2, and an unclosed infix operator shows as srError.
constexpr TStyleDef cRStyles[] = {
    {0, "Default", srDefault},
    {1, "Comment", srComment},
    {2, "Keyword", srKeyword},
    {3, "Base function", srKeyword2},
    {4, "Other function", srKeyword2},
    {5, "Number", srNumber},
    {6, "String", srString},
    {7, "Single-quoted string", srString},
    {8, "Operator", srOperator},
    {9, "Identifier", srIdentifier},
    {10, "Infix operator", srOperator},
    {11, "Unclosed infix operator", srError},
};

constexpr TStyleDef cModulaStyles[] = {
    {0, "Default", srDefault},
    {1, "Comment", srComment},
    {2, "Doc comment", srComment},
    {3, "Doc keyword", srComment},
    {4, "Keyword", srKeyword},
    {5, "Reserved identifier", srKeyword2},
    {6, "Number", srNumber},
    {7, "Based number", srNumber},
    {8, "Real number", srNumber},
    {9, "String", srString},
    {10, "String escape", srString},
    {11, "Character", srString},
    {12, "Character escape", srString},
    {13, "Procedure", srLabel},
    {14, "Pragma", srPreprocessor},
    {15, "Pragma keyword", srPreprocessor},
    {16, "Operator", srOperator},
    {17, "Bad string", srError},
};

// Used only by the Baan 4GL entry. Rows run 0 to 10 and then 18 to 24; numbers 11 to 17 have no
// row. Find therefore returns nullptr for them, and they get an empty description and the base
// QsciLexer colour and font. Set 2 of the entry keeps names with a trailing dollar sign, such as
// str$, as written.
constexpr TStyleDef cBaanStyles[] = {
    {0, "Default", srDefault},           {1, "Comment", srComment},
    {2, "Doc comment", srComment},       {3, "Number", srNumber},
    {4, "Keyword", srKeyword},           {5, "String", srString},
    {6, "Preprocessor", srPreprocessor}, {7, "Operator", srOperator},
    {8, "Identifier", srIdentifier},     {9, "Unclosed string", srError},
    {10, "Function", srKeyword2},        {18, "Table definition", srLabel},
    {19, "Table SQL", srLabel},          {20, "Function call", srKeyword2},
    {21, "Domain definition", srLabel},  {22, "Function definition", srLabel},
    {23, "Object definition", srLabel},  {24, "Define definition", srLabel},
};

// Used by the entry for the scheme "CA-Clipper File", whose Scintilla lexer name is "flagship";
// lexer() returns that name to Scintilla. Numbers run from 0 to 20 without gaps. Names such as "&&
// comment" and "// comment" are only the text description() returns, not markup. Doc keyword error
// and Unclosed string both take srError.
constexpr TStyleDef cClipperStyles[] = {
    {0, "Default", srDefault},
    {1, "Comment", srComment},
    {2, "&& comment", srComment},
    {3, "Block comment", srComment},
    {4, "// comment", srComment},
    {5, "Doc keyword", srComment},
    {6, "Doc keyword error", srError},
    {7, "Keyword", srKeyword},
    {8, "Function", srKeyword2},
    {9, "Procedure keyword", srKeyword},
    {10, "Class keyword", srKeyword},
    {11, "Number", srNumber},
    {12, "String", srString},
    {13, "Preprocessor", srPreprocessor},
    {14, "Operator", srOperator},
    {15, "Identifier", srIdentifier},
    {16, "Date", srNumber},
    {17, "Unclosed string", srError},
    {18, "Constant", srKeyword2},
    {19, "Word operator", srOperator},
    {20, "Disabled code", srComment},
};

// Used only by the TeX entry, whose five keyword sets are all nullptr, so keywords() returns
// nullptr for every set. Any highlighting there comes from the lexer's own tokens. Numbers run
// from 0 to 12. Math and Display math take srNumber, Tag and End tag take srLabel, and Verbatim
// takes srString.
constexpr TStyleDef cLatexStyles[] = {
    {0, "Default", srDefault},     {1, "Command", srKeyword},
    {2, "Tag", srLabel},           {3, "Math", srNumber},
    {4, "Comment", srComment},     {5, "End tag", srLabel},
    {6, "Display math", srNumber}, {7, "Comment environment", srComment},
    {8, "Verbatim", srString},     {9, "Short command", srKeyword},
    {10, "Special", srOperator},   {11, "Command option", srKeyword2},
    {12, "Error", srError},
};

// clang-format off
constexpr TNamedLexerDef cDefs[] = {
    {"Baan 4GL File", "Baan 4GL", "baan", cBaanStyles, {
        "alike all and array as asc at avg base based between boolean both break bset buffer by "
        "call case cast chart clear common const continue count cross date debug default delete "
        "desc dim distinct do domain double else empty end endcase enddelete endfor endif "
        "endselect endupdate endwhile eq escape exists extern false fatal field first fixed for "
        "from function ge global goto group gt having hint if in include index inner input "
        "integer is join label last le leading left like long lt max menu message min ne no not "
        "null number on or order outer path print prompt real ref reference repeat retry return "
        "right row rows select selectdo selectempty selecterror session set size skip static step "
        "stop string sum table then to trailing true union until update use void where while with",
        "abs acos asin atan cos exp len log lower sin sprintf$ sqrt str$ strip$ tan tolower$ "
        "toupper$ upper val", nullptr, nullptr, nullptr}},
    {"CA-Clipper File", "CA-Clipper", "flagship", cClipperStyles, {
        "announce begin break call case clear close commit continue count create declare default "
        "delete display do else elseif end endcase enddo endif endsequence erase exit external "
        "field for function get go goto if index init input join keyboard local locate loop "
        "memvar menu next nil note otherwise pack parameters private procedure public quit read "
        "recall recover reindex release rename replace request restore return run save say seek "
        "select sequence set skip sort static store sum text total type unlock update use wait "
        "while with zap",
        "aadd abs alltrim asc at chr ctod date day dtoc dtos empty eof len left lower ltrim max "
        "min month padl padr recno replicate right round rtrim space str stuff substr time trim "
        "upper val valtype year", nullptr, nullptr, nullptr}},
    {"Modula-3 File", "Modula-3", "modula", cModulaStyles, {
        "AND ANY ARRAY AS BEGIN BITS BRANDED BY CASE CONST DIV DO ELSE ELSIF END EVAL EXCEPT "
        "EXCEPTION EXIT EXPORTS FINALLY FOR FROM GENERIC IF IMPORT IN INTERFACE LOCK LOOP "
        "METHODS MOD MODULE NOT OBJECT OF OR OVERRIDES PROCEDURE RAISE RAISES READONLY RECORD REF "
        "REPEAT RETURN REVEAL ROOT SET THEN TO TRY TYPE TYPECASE UNSAFE UNTIL UNTRACED VALUE VAR "
        "WHILE WITH",
        "ABS ADDRESS ADR ADRSIZE BITSIZE BOOLEAN BYTESIZE CARDINAL CEILING CHAR DEC DISPOSE "
        "EXTENDED FALSE FIRST FLOAT FLOOR INC INTEGER ISTYPE LAST LONGREAL LOOPHOLE MAX MIN MUTEX "
        "NARROW NEW NIL NULL NUMBER ORD REAL REFANY ROUND SUBARRAY TEXT TRUE TRUNC TYPECODE VAL",
        nullptr, nullptr, nullptr}},
    {"Visual Basic File", "Visual Basic", "vb", cBasicStyles,
     {cVbKeywords, cVbFunctions, nullptr, nullptr, nullptr}},
    {"VBScript File", "VBScript", "vbscript", cBasicStyles,
     {cVbScriptKeywords, cVbFunctions, nullptr, nullptr, nullptr}},
    {"x86 Assembly File", "x86 Assembly", "asm", cAsmStyles, {
        "aaa aad aam aas adc add and bound bsf bsr bt btc btr bts call cbw cdq clc cld cli cmc "
        "cmp cmpsb cmpsd cmpsw cpuid cwd cwde daa das dec div enter hlt idiv imul in inc int into "
        "iret ja jae jb jbe jc jcxz je jecxz jg jge jl jle jmp jna jnae jnb jnbe jnc jne jng jnge "
        "jnl jnle jno jnp jns jnz jo jp jpe jpo js jz lahf lds lea leave les lodsb lodsd lodsw "
        "loop loope loopne mov movsb movsd movsw movsx movzx mul neg nop not or out pop popa popad "
        "popf push pusha pushad pushf rcl rcr rdtsc rep repe repne ret retf rol ror sahf sal sar "
        "sbb scasb scasd scasw setnz setz shl shld shr shrd stc std sti stosb stosd stosw sub "
        "syscall sysenter test xchg xlat xor",
        "f2xm1 fabs fadd faddp fchs fcom fcomp fcompp fcos fdiv fdivp fdivr fild finit fist fistp "
        "fld fld1 fldz fmul fmulp fsin fsqrt fst fstp fsub fsubp fsubr fwait fxch",
        "ah al ax bh bl bp bx ch cl cs cx dh di dl ds dx eax ebp ebx ecx edi edx eip es esi esp fs "
        "gs r8 r9 r10 r11 r12 r13 r14 r15 rax rbp rbx rcx rdi rdx rip rsi rsp si sp ss st0 st1",
        ".386 .486 .586 .code .data .model .stack align assume bits byte comm db dd df dq dt dw "
        "dword else end endif endm endp ends equ extern extrn global group if ifdef ifndef "
        "include label local macro org proc public qword section segment struc struct tbyte "
        "times word",
        "far near offset ptr short"}},
    {"Progress Files", "Progress", "abl", cAblStyles, {
        "accumulate add alias all and any apply as ascending assign at available avail before-hide "
        "begins bell break buffer by can-find case character char class close color column "
        "compile connect create current day dec decimal define def delete descending dictionary "
        "disable display disp do down each else enable end entry error export false fetch field "
        "fields find first for form format frame function get global go-on hide if import in "
        "input insert integer int into is last leave length like locate logical lookup message "
        "next no no-error no-lock no-undo not now of on open or otherwise output parameter pause "
        "preselect procedure prompt-for put query quit readkey release repeat return run save "
        "scroll search set share-lock skip space status string substring table then to "
        "transaction trigger true undo update upper use using validate value view wait-for when "
        "where while widget with work-table yes",
        nullptr, nullptr, nullptr, nullptr}},
    {"Standard ML Files", "Standard ML", "SML", cSmlStyles, {
        "abstype and andalso as case datatype do else end eqtype exception fn fun functor handle "
        "if in include infix infixr let local nonfix of op open orelse raise rec sharing sig "
        "signature struct structure then type val where while with withtype",
        "true false nil ref NONE SOME", nullptr, nullptr, nullptr}},
    {"Kix Scripts", "KiXtart", "kix", cKixStyles, {
        "? and beep big break call case cd cls color cookie1 copy debug del dim display do each "
        "else endfunction endif endselect endwhile exit flushkb for function get gets global go "
        "gosub goto if include loop md move next not or password play quit rd redim return run "
        "select set setl setm settime shell sleep small until use while",
        "abs addkey addprinterconnection asc ascan at backupeventlog box cdbl chr cint close "
        "comparefiletimes createobject cstr dectohex delkey delprinterconnection deltree delvalue "
        "dir enumgroup enumipinfo enumkey enumlocalgroup enumvalue execute exist existkey "
        "expandenvironmentvars fix formatnumber freefilehandle getdiskspace getfileattr "
        "getfilesize getfiletime getfileversion getobject iif ingroup instr instrrev int "
        "isdeclared join kbhit keyexist lcase left len loadhive logevent logoff ltrim "
        "memorysize messagebox open readline readprofilestring readtype readvalue "
        "redirectoutput right rnd round rtrim savekey sendkeys sendmessage setconsole "
        "setdefaultprinter setfileattr setfocus setoption settitle setwallpaper shutdown "
        "sidtoname split srnd substr trim ubound ucase val vartype vartypename writeline "
        "writeprofilestring writevalue",
        "address build color comment cpu crlf csd curdir date day domain dos error fullname "
        "homedir homedrive homeshr hostname inwin ipaddress0 kix lanroot ldomain ldrive lm "
        "logonmode longhomedir lserver maxpwage mdayno mhz month monthno msecs pid primarygroup "
        "priv productsuite producttype pwage ras result rserver scriptdir scriptexe scriptname "
        "serror sid site startdir syslang ticks time userid userlang wdayno wksta wuserid "
        "ydayno year", nullptr, nullptr}},
    {"TeX File", "TeX", "latex", cLatexStyles, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"Cobol File", "COBOL", "COBOL", cCobolStyles, {
        "accept access add advancing after all alphabet alphabetic alphanumeric also alter "
        "alternate and any are area areas ascending assign at author before binary blank block "
        "bottom by call cancel character characters class close code collating comma common "
        "comp computational compute configuration contains content continue control copy "
        "corresponding count currency data date day debugging decimal-point declaratives delete "
        "delimited delimiter depending descending display divide division down duplicates "
        "dynamic else end end-evaluate end-if end-perform end-read environment equal error "
        "evaluate exception exit extend file file-control filler first footing for from "
        "function giving global go greater group heading high-value high-values identification "
        "if in index indexed initial initialize input input-output inspect installation into "
        "invalid is just justified key label last leading left length less limit line linkage "
        "lock low-value low-values memory merge mode move multiply native negative next no not "
        "numeric object-computer occurs of off omitted on open optional or order organization "
        "other output overflow packed-decimal padding page perform pic picture pointer position "
        "positive procedure program program-id quote quotes random read record records "
        "redefines reference relative release remainder replace replacing report reserve reset "
        "return rewind rewrite right rounded run same search section security select sentence "
        "separate sequence sequential set sign size sort source source-computer space spaces "
        "special-names standard start status stop string subtract sum symbolic sync "
        "synchronized table tallying tape test than then through thru time times to top "
        "trailing true type until up upon usage use using value values varying when with "
        "working-storage write zero zeroes zeros",
        nullptr, "exec end-exec sql cics", nullptr, nullptr}},
    {"Haskell C++", "Haskell", "haskell", cHaskellStyles, {
        "as case class data default deriving do else family forall foreign hiding if import in "
        "infix infixl infixr instance let mdo module newtype of proc qualified rec then type "
        "where",
        "ccall capi export interruptible safe stdcall unsafe", nullptr, nullptr, nullptr}},
    {"Eiffel", "Eiffel", "eiffel", cEiffelStyles, {
        "alias all and as assign attached attribute check class convert create current debug "
        "deferred detachable do else elseif end ensure expanded export external false feature "
        "from frozen if implies inherit inspect invariant like local loop not note obsolete old "
        "once only or precursor redefine rename require rescue result retry select separate then "
        "true tuple undefine until variant void when xor",
        nullptr, nullptr, nullptr, nullptr}},
    {"NSIS Script", "NSIS", "nsis", cNsisStyles, {
        "Abort AddBrandingImage AddSize AllowRootDirInstall AllowSkipFiles AutoCloseWindow "
        "BrandingText Call CallInstDLL Caption ClearErrors CompletedText ComponentText CopyFiles "
        "CRCCheck CreateDirectory CreateFont CreateShortCut Delete DeleteINISec DeleteINIStr "
        "DeleteRegKey DeleteRegValue DetailPrint DetailsButtonText DirText DirVar EnumRegKey "
        "EnumRegValue Exch Exec ExecShell ExecWait ExpandEnvStrings File FileClose FileOpen "
        "FileRead FileWrite FindClose FindFirst FindNext FindWindow FlushINI GetDlgItem "
        "GetFullPathName GetTempFileName Goto HideWindow Icon IfErrors IfFileExists IfSilent "
        "InitPluginsDir InstallButtonText InstallColors InstallDir InstallDirRegKey InstType "
        "IntCmp IntFmt IntOp IsWindow LangString LicenseData LicenseText LoadLanguageFile "
        "MessageBox Name Nop OutFile Page Pop Push Quit ReadEnvStr ReadINIStr ReadRegDWORD "
        "ReadRegStr Reboot RequestExecutionLevel Return RMDir SetCompressor SetOutPath "
        "SetOverwrite SetShellVarContext ShowInstDetails Sleep StrCmp StrCpy StrLen Var "
        "WriteINIStr WriteRegDWORD WriteRegStr WriteUninstaller",
        "$0 $1 $2 $3 $4 $5 $6 $7 $8 $9 $R0 $R1 $R2 $R3 $CMDLINE $DESKTOP $EXEDIR $INSTDIR "
        "$LANGUAGE $OUTDIR $PROGRAMFILES $SMPROGRAMS $STARTMENU $SYSDIR $TEMP $WINDIR",
        nullptr, nullptr, nullptr}},
    {"Inno Setup Scripts", "Inno Setup", "inno", cInnoStyles, {
        "code components custommessages dirs files icons ini installdelete langoptions languages "
        "messages registry run setup tasks types uninstalldelete uninstallrun",
        "allownoicons appcopyright appid appname apppublisher apppublisherurl appsupporturl "
        "appupdatesurl appvername appversion architecturesallowed "
        "architecturesinstallin64bitmode compression defaultdirname defaultgroupname "
        "disableprogramgroupage licensefile minversion onlybelowversion outputbasefilename "
        "outputdir privilegesrequired setupiconfile solidcompression uninstalldisplayicon "
        "wizardstyle",
        "afterinstall attribs beforeinstall check comment components description destdir "
        "destname filename flags iconfilename languages name parameters permissions root "
        "runonceid source statusmsg subkey tasks type types valuedata valuename valuetype "
        "workingdir",
        "append define elif else emit endif endsub error expr for if ifdef ifndef include insert "
        "pragma sub undef",
        "and array begin case const div do downto else end except exit false finally for "
        "function if in mod not of or procedure record repeat result then to true try type "
        "until uses var while with xor"}},
    {"R files", "R", "r", cRStyles, {
        "if else repeat while function for in next break TRUE FALSE NULL NA NA_integer_ NA_real_ "
        "NA_character_ Inf NaN return",
        "abs all any apply c cat cbind character class colnames data.frame diag dim exp factor "
        "getwd head is.na lapply length library list log matrix max mean median min names nchar "
        "ncol nrow numeric paste paste0 print rbind rep require rnorm round sapply seq setwd "
        "sort sqrt sum summary t table tail unique unlist vector which",
        nullptr, nullptr, nullptr}},
};
// clang-format on
} // namespace

// Returns a span over cDefs, which has static storage, so the pointer from FindNamedLexerDef and
// the reference a TNamedLexer keeps stay valid for the whole run. cDefs holds sixteen entries.
// Their order matters only if two share a scheme name, since the search returns the first match.
std::span<const TNamedLexerDef> NamedLexerDefs()
{
    return cDefs;
}
