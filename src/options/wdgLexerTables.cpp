// The languages painted by our table-driven lexer: the schemes Scintilla has no lexer for.

#include "options/wdgTableLexer.h"

namespace
{
// clang-format off
constexpr TLanguageTable cTables[] = {
    {.Scheme = "Msg file", .Language = "Msg",
     .Keywords = "chars endchars enclosedby endkeys identifier keys samplesource "
                 "endsamplesource tokentypes unknown comment space string symbol number key "
                 "attributes foreground background style bold italic underline strikeout "
                 "multiline singleline",
     .LineStartComments = "//",
     .BlockComments = "{ }|(* *)",
     .StringQuotes = "'", .NumberPrefixes = "#|$"},
    {.Scheme = "Cache File", .Language = "Cache ObjectScript",
     .Keywords = "break catch close continue do else elseif for goto halt hang if job kill lock "
                 "merge new open quit read return set tcommit throw trollback try tstart use "
                 "view while write xecute b c d e f g h i j k l m n o q r s u v w x",
     .Keywords2 = "$ascii $bit $case $char $data $extract $find $fnumber $get $increment "
                  "$isobject $justify $length $list $listbuild $listget $listlength $name "
                  "$order $piece $query $random $reverse $select $stack $text $translate "
                  "$horolog $io $job $namespace $tlevel $username $zdate $zdatetime $ztime",
     .Keywords2Name = "Function",
     .LineComments = ";|//|#;", .BlockComments = "/* */",
     .StringQuotes = "\"", .Preprocessor = "#define|#include|#if|#else|#endif|#def1arg|#dim",
     .WordChars = "$%"},
    {.Scheme = "CPM report", .Language = "CPM report",
     .Keywords = "and begin by call case declare do else end endcase endif endwhile exit false "
                 "for from function global if in include local not of or order print procedure "
                 "record report return section select set sort then to true until where while",
     .LineComments = "//", .BlockComments = "{ }|/* */",
     .StringQuotes = "\"'"},
    {.Scheme = "Borland Form File", .Language = "Form",
     .Keywords = "object inherited inline end item true false",
     .BlockComments = "{ }",
     .StringQuotes = "'", .NumberPrefixes = "$"},
    {.Scheme = "Foxpro File", .Language = "FoxPro",
     .Keywords = "accept add alias all and append as average between blank bottom browse by "
                 "case cd clear close continue copy count create define delete dimension do "
                 "else endcase enddo endfor endfunc endif endproc endscan endtext endwith erase "
                 "exit for from function go goto if in index insert into lparameters local "
                 "locate loop memvar next not of or otherwise pack parameters private "
                 "procedure public quit readwrite recall release replace report return scan "
                 "seek select set skip sort store sum table text to top total update use wait "
                 "where while with zap",
     .Keywords2 = "alltrim at chr ctod date dtoc empty eof found iif len lower ltrim messagebox "
                  "recno round rtrim space str substr time transform trim upper val",
     .Keywords2Name = "Function",
     .LineComments = "&&", .LineStartComments = "*|note",
     .StringQuotes = "\"'", .Preprocessor = "#"},
    {.Scheme = "Modelica Files", .Language = "Modelica", .CaseSensitive = true,
     .Keywords = "algorithm and annotation block break class connect connector constant "
                 "constrainedby der discrete each else elseif elsewhen encapsulated end "
                 "enumeration equation expandable extends external false final flow for "
                 "function if import impure in initial inner input loop model not operator or "
                 "outer output package parameter partial protected public pure record "
                 "redeclare replaceable return stream then true type when while within",
     .Keywords2 = "Real Integer Boolean String abs sign sqrt sin cos tan exp log pre edge "
                  "change reinit sample terminal time",
     .Keywords2Name = "Built-in",
     .LineComments = "//", .BlockComments = "/* */",
     .StringQuotes = "\"", .Escape = '\\'},
    {.Scheme = "Gembase Files", .Language = "Gembase",
     .Keywords = "accept and begin_block begin_case begin_disable_trigger begin_form "
                 "begin_menu begin_report call case default define else end_block end_case "
                 "end_disable_trigger end_form end_if end_menu end_report end_while exit "
                 "false field for form from goto if include into let menu not or perform "
                 "procedure procedure_form query read record report return select set then "
                 "to true update variable where while write",
     .LineComments = "--", .BlockComments = "/* */",
     .StringQuotes = "\"'"},
    {.Scheme = "Semanta DD Files", .Language = "Semanta DD",
     .Keywords = "array binarydata block byte database date end endblock integer keys longint "
                 "memotext object objects of owner partition partitions primary real "
                 "secondary size superblock superclass time updateblocks word",
     .BlockComments = "{ }",
     .StringQuotes = "'"},
    {.Scheme = "DSP Files", .Language = "DSP",
     .Keywords = "abs and ashift call clear dis do ena for forever idle if jump lshift modify "
                 "nop norm not or pass pop push rti rts set setbit tglbit tstbit until xor",
     .Keywords2 = "ar af ax0 ax1 ay0 ay1 mr mr0 mr1 mr2 mf mx0 mx1 my0 my1 sr sr0 sr1 se si "
                  "i0 i1 i2 i3 i4 i5 i6 i7 m0 m1 m2 m3 m4 m5 m6 m7 l0 l1 l2 l3 l4 l5 l6 l7 "
                  "cntr astat mstat sstat imask icntl",
     .Keywords2Name = "Register",
     .LineComments = "!", .BlockComments = "{ }",
     .StringQuotes = "\"'", .Preprocessor = "#|.", .NumberPrefixes = "0x|h#|b#"},
    {.Scheme = "GW-TEL Script Files", .Language = "GW-TEL", .CaseSensitive = true,
     .Keywords = "bool break case char continue default do else false float for function if "
                 "include int return string switch true var void while",
     .LineComments = "//", .BlockComments = "/* */",
     .StringQuotes = "\"'", .Escape = '\\', .Preprocessor = "#"},
    {.Scheme = "AWK File", .Language = "AWK", .CaseSensitive = true,
     .Keywords = "BEGIN END BEGINFILE ENDFILE break continue delete do else exit for func "
                 "function getline if in next nextfile print printf return while",
     .Keywords2 = "atan2 close cos exp fflush gensub gsub index int length log match rand "
                  "sin split sprintf sqrt srand sub substr system tolower toupper "
                  "ARGC ARGV ENVIRON FILENAME FNR FS NF NR OFS ORS RLENGTH RS RSTART SUBSEP",
     .Keywords2Name = "Built-in",
     .LineComments = "#",
     .StringQuotes = "\"", .Escape = '\\'},
    {.Scheme = "68HC11 Assembler", .Language = "68HC11 Assembler",
     .Keywords = "aba abx aby adca adcb adda addb addd anda andb asl asla aslb asld asr asra "
                 "asrb bcc bclr bcs beq bge bgt bhi bhs bita bitb ble blo bls blt bmi bne bpl "
                 "bra brclr brn brset bset bsr bvc bvs cba clc cli clr clra clrb clv cmpa "
                 "cmpb com coma comb cpd cpx cpy daa dec deca decb des dex dey eora eorb fdiv "
                 "idiv inc inca incb ins inx iny jmp jsr ldaa ldab ldd lds ldx ldy lsl lsla "
                 "lslb lsld lsr lsra lsrb lsrd mul neg nega negb nop oraa orab psha pshb pshx "
                 "pshy pula pulb pulx puly rol rola rolb ror rora rorb rti rts sba sbca sbcb "
                 "sec sei sev staa stab std stop sts stx sty suba subb subd swi tab tap tba "
                 "test tpa tst tsta tstb tsx tsy txs tys wai xgdx xgdy",
     .Keywords2 = "org equ fcb fcc fdb rmb bsz zmb fill end opt page nam ttl",
     .Keywords2Name = "Directive",
     .LineComments = ";", .LineStartComments = "*",
     .StringQuotes = "\"'", .NumberPrefixes = "$|%|@"},
    {.Scheme = "HP48", .Language = "HP48", .CaseSensitive = true,
     .Keywords = "IF THEN ELSE END CASE IFERR WHILE REPEAT DO UNTIL FOR NEXT STEP START "
                 "DUP DROP SWAP OVER ROT PICK ROLL DEPTH CLEAR EVAL STO RCL PURGE NOT AND OR "
                 "XOR SAME ->LIST LIST-> ->STR STR-> SIZE HALT KILL",
     .Keywords2 = "ASSEMBLE RPL ENDCODE CODE NIBHEX NIBASC LABEL EQU ABASE RPL INCLUDE "
                  "DEFINE :: ; xNAME NULLNAME",
     .Keywords2Name = "System word",
     .LineComments = "@", .LineStartComments = "*",
     .StringQuotes = "\"", .NumberPrefixes = "#",
     .WordChars = "->:;"},
    {.Scheme = "Vrml97/X3D World", .Language = "VRML", .CaseSensitive = true,
     .Keywords = "DEF USE PROTO EXTERNPROTO ROUTE TO IS TRUE FALSE NULL field exposedField "
                 "eventIn eventOut inputOnly outputOnly inputOutput initializeOnly COMPONENT "
                 "EXPORT IMPORT META PROFILE",
     .Keywords2 = "Anchor Appearance Background Billboard Box Collision Color Cone Coordinate "
                  "Cylinder DirectionalLight ElevationGrid Extrusion Fog FontStyle Group "
                  "ImageTexture IndexedFaceSet IndexedLineSet Inline LOD Material MovieTexture "
                  "NavigationInfo Normal PixelTexture PointLight PointSet PositionInterpolator "
                  "Script Shape Sound Sphere SpotLight Switch Text TextureCoordinate "
                  "TimeSensor TouchSensor Transform Viewpoint WorldInfo",
     .Keywords2Name = "Node",
     .LineComments = "#",
     .StringQuotes = "\"", .Escape = '\\'},
    {.Scheme = "DOT Graph Drawing Description", .Language = "DOT",
     .Keywords = "digraph edge graph node strict subgraph",
     .Keywords2 = "arrowhead arrowtail bgcolor color dir fillcolor fontcolor fontname fontsize "
                  "height label labelloc layout nodesep rank rankdir ranksep shape size style "
                  "weight width",
     .Keywords2Name = "Attribute",
     .LineComments = "//", .BlockComments = "/* */",
     .StringQuotes = "\"", .Escape = '\\', .Preprocessor = "#"},
    {.Scheme = "Scilab Files", .Language = "Scilab", .CaseSensitive = true,
     .Keywords = "abort break case catch clear continue do else elseif end endfunction for "
                 "function global if pause quit resume return select then try while",
     .Keywords2 = "abs cos disp exp eye find floor input length linspace log max min ones "
                  "plot printf rand size sin sqrt string sum tan zeros %pi %e %i %t %f %eps",
     .Keywords2Name = "Function",
     .LineComments = "//", .BlockComments = "/* */",
     .StringQuotes = "\"'", .WordChars = "%"},
    {.Scheme = "Galaxy File", .Language = "Galaxy",
     .Keywords = "a b c d e f g h i j l m o p q r s t u v w x y z galaxy end "
                 "cargo drive weapons shields capital colonists materials industry",
     .LineComments = ";",
     .StringQuotes = "\"", .Preprocessor = "#"},
    {.Scheme = "Resource File", .Language = "Resource",
     .Keywords = "accelerators auto3state autocheckbox autoradiobutton begin bitmap block "
                 "caption characteristics checkbox class combobox control ctext cursor "
                 "defpushbutton dialog dialogex discardable edittext end exstyle font "
                 "groupbox icon language listbox ltext menu menuex menuitem messagetable "
                 "moveable popup pure preload pushbox pushbutton radiobutton rcdata rtext "
                 "scrollbar separator state3 stringtable style value version versioninfo "
                 "virtkey ascii alt shift control fileversion productversion fileflagsmask "
                 "fileflags fileos filetype filesubtype",
     .LineComments = "//", .BlockComments = "/* */",
     .StringQuotes = "\"", .Escape = '\\', .Preprocessor = "#"},
    {.Scheme = "LEGO LDraw File", .Language = "LDraw", .CaseSensitive = true,
     .Keywords = "FILE NOFILE Name: Author: BFC CERTIFY NOCERTIFY CLIP NOCLIP CW CCW "
                 "INVERTNEXT STEP PAUSE PRINT WRITE SAVE CLEAR !LDRAW_ORG !LICENSE !HELP "
                 "!CATEGORY !KEYWORDS !HISTORY !CMDLINE !COLOUR",
     .LineStartComments = "0 //",
     .WordChars = "!:"},
    {.Scheme = "RSL File", .Language = "RSL",
     .Keywords = "and array break class const continue cpdos else elif end file false for "
                 "if import local macro not null onerror or private record return true var "
                 "while with",
     .Keywords2 = "getdate gettime int message msgbox println round string strlen strsubst "
                  "substr trim valtype",
     .Keywords2Name = "Function",
     .LineComments = "//", .BlockComments = "/* */",
     .StringQuotes = "\"'"},
    {.Scheme = "8051 Assembler", .Language = "8051 Assembler",
     .Keywords = "acall add addc ajmp anl cjne clr cpl da dec div djnz inc jb jbc jc jmp jnb "
                 "jnc jnz jz lcall ljmp mov movc movx mul nop orl pop push ret reti rl rlc rr "
                 "rrc setb sjmp subb swap xch xchd xrl org equ set db dw ds dbit end bit "
                 "data idata xdata code using segment rseg cseg dseg xseg include",
     .Keywords2 = "a ab acc b c dph dpl dptr ie ip p0 p1 p2 p3 pc psw r0 r1 r2 r3 r4 r5 r6 "
                  "r7 sbuf scon sp tcon th0 th1 tl0 tl1 tmod",
     .Keywords2Name = "Register",
     .LineComments = ";",
     .StringQuotes = "\"'",
     .Preprocessor = "$", .NumberPrefixes = "#"},
    {.Scheme = "InstallShield Script", .Language = "InstallShield",
     .Keywords = "abort begin bool case default downto else elseif endif endfor endprogram "
                 "endswitch endwhile exit for function goto hwnd if list long number pointer "
                 "program prototype repeat return short step string switch then to typedef "
                 "until void while",
     .Keywords2 = "AskDestPath AskYesNo ComponentSetupTypeSet CopyFile CreateDir DeleteFile "
                  "Disable Enable FindFile GetDisk LaunchApp MessageBox RegDBGetKeyValueEx "
                  "RegDBSetKeyValueEx SdWelcome SetTitle SprintfBox StrLength XCopyFile",
     .Keywords2Name = "Function",
     .LineComments = "//", .BlockComments = "/* */",
     .StringQuotes = "\"", .Escape = '\\', .Preprocessor = "#"},
    {.Scheme = "Prolog", .Language = "Prolog", .CaseSensitive = true,
     .Keywords = "is mod rem div xor not fail true false call catch throw halt once "
                 "dynamic discontiguous module use_module ensure_loaded initialization",
     .Keywords2 = "append arg assert asserta assertz atom atom_codes atom_length atomic "
                  "bagof between consult findall format functor integer length member msort "
                  "nl nonvar number read retract setof sort var write writeln",
     .Keywords2Name = "Built-in predicate",
     .LineComments = "%", .BlockComments = "/* */",
     .StringQuotes = "\"'", .Escape = '\\'},
    {.Scheme = "Concorde Xal", .Language = "Concorde XAL",
     .Keywords = "and begin break case const continue do else end endcase endfor endif "
                 "endprocedure endwhile exit false for function if local next not of or "
                 "print procedure record return search endsearch then to true until var "
                 "while",
     .LineComments = "//", .BlockComments = "/* */",
     .StringQuotes = "\"'"},
};
// clang-format on
} // namespace

// The whole table in declaration order, as a view of a static array that lives as long as the
// program.
std::span<const TLanguageTable> LanguageTables()
{
    return cTables;
}

// Exact, case-sensitive comparison with each table's Scheme, in table order. CreateLexerForScheme
// asks here last, so a scheme name that the class table or the named lexers also know is never
// served from here.
const TLanguageTable* FindLanguageTable(const QString& schemeName)
{
    for (const TLanguageTable& table : cTables)
        if (schemeName == QLatin1String(table.Scheme))
            return &table;
    // No table carries this scheme name.
    return nullptr;
}
