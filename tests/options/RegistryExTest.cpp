/*
 * Tests the comma-separated text form of a font and the TRegistryEx readers and writers that sit
 * on TRegistry. StringToFont reads the name, the size, a four-digit style mask (bold, italic,
 * underline, strikeout), the colour and the charset. It applies each field as it reads it, so a
 * failing field leaves the earlier fields changed and the later ones as they were. FontToString
 * writes the same form back. The fixture stores a key of mixed-type values in SetUp, and each
 * registry test then opens it read-only or for writing.
 */
#include "base/uConfig.h"
#include "options/uRegistryEx.h"
#include "support/TestSupport.h"

#include <cmath>
#include <limits>

namespace
{
// Every case starts from this font: all four styles are set and each field differs from the values
// the texts carry, so any field a call leaves alone shows up in the result.
TFontSpec OldFont()
{
    return {QStringLiteral("Old Face"), 9, true, true, true, true, RGBColor(1, 2, 3), 7};
}

struct TFontCase {
    const char* Text;
    TFontSpec Expected; // the font after the call, starting from OldFont()
    const char* Error;  // nullptr: succeeds; "": fails with any message
};

// An expected font is OldFont() with only the fields the lambda alters.
TFontSpec With(std::function<void(TFontSpec&)> change)
{
    TFontSpec font = OldFont();
    change(font);
    return font;
}

TEST(FontString, FieldsApplyOneAfterAnother)
{
    // Short texts fail with cInvalidFontString at different depths: "" and "Arial" change nothing,
    // and "Arial,12" changes only the name. A bad field keeps what came before it: "Verdana,x,…"
    // sets only the name, and "…,0101,5,abc" sets the styles and colour 5 but not the charset.
    // "red" as a colour becomes 0 without an error, and in "x1y1" each character other than 1
    // clears its style.
    const TFontCase cases[] = {
        {"Courier New,10,0000,255", With([](TFontSpec& f) {
             f.Name = QStringLiteral("Courier New");
             f.Size = 10;
             f.Bold = f.Italic = f.Underline = f.StrikeOut = false;
         }),
         nullptr},
        {"Arial,12,000,0,0", With([](TFontSpec& f) {
             f.Name = QStringLiteral("Arial");
             f.Size = 12;
         }),
         cInvalidFontString},
        {"Arial", OldFont(), cInvalidFontString},
        {"", OldFont(), cInvalidFontString},
        {"Arial,12", With([](TFontSpec& f) { f.Name = QStringLiteral("Arial"); }),
         cInvalidFontString},
        {"Courier New,10,0000,-16777208,1",
         {QStringLiteral("Courier New"), 10, false, false, false, false, clWindowText, 1},
         nullptr},
        {"Verdana,x,1000,0,0", With([](TFontSpec& f) { f.Name = QStringLiteral("Verdana"); }), ""},
        {"Verdana,11,1010,red,2",
         {QStringLiteral("Verdana"), 11, true, false, true, false, 0, 2},
         nullptr},
        {"Verdana,11,0101,5,abc",
         {QStringLiteral("Verdana"), 11, false, true, false, true, 5, 7},
         ""},
        {"Verdana,11,x1y1,5,300",
         {QStringLiteral("Verdana"), 11, false, true, false, true, 5, 7},
         ""},
    };
    for (const TFontCase& c : cases) {
        TFontSpec font = OldFont();
        const QString text = QString::fromLatin1(c.Text);
        // An exception other than EFontConversionError escapes the try block, and gtest then
        // reports it as a failure of this test.
        if (!c.Error) {
            EXPECT_NO_THROW(StringToFont(text, font)) << c.Text;
        } else {
            try {
                StringToFont(text, font);
                ADD_FAILURE() << c.Text << ": no error";
            } catch (const EFontConversionError& e) {
                if (*c.Error) {
                    EXPECT_STREQ(e.what(), c.Error) << c.Text;
                }
            }
        }
        // The font is compared after failures too, which is how the partly applied fields are
        // checked.
        EXPECT_EQ(font, c.Expected) << c.Text << " gave " << FontToString(font).toStdString();
    }
}

TEST(FontString, RoundTripsExactly)
{
    const TFontSpec fonts[] = {
        {QStringLiteral("Courier New"), 10, false, false, false, false, clWindowText, 1},
        {QStringLiteral("DejaVu Sans Mono"), 13, true, false, true, false, RGBColor(1, 2, 3), 204},
        {QStringLiteral("Tahoma"), 8, false, true, false, true, clAutomatic, 0},
        {QStringLiteral("Ünïcode Face"), -12, true, true, true, true, clNone, 255},
    };
    EXPECT_EQ(FontToString(fonts[0]), QStringLiteral("Courier New,10,0000,-16777208,1"));
    for (const TFontSpec& font : fonts) {
        // Because OldFont has every style set, the round trip also proves that cleared styles are
        // written out.
        TFontSpec back = OldFont();
        StringToFont(FontToString(font), back);
        EXPECT_EQ(back, font) << FontToString(font).toStdString();
    }
}

class RegistryExTest : public TIsolatedTest
{
protected:
    // Besides well-formed values it stores an empty string, a NaN float, four bytes of binary data
    // and a font text whose three-digit style field fails.
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        TRegistry writer;
        ASSERT_TRUE(writer.OpenKey(Key(), true));
        writer.WriteInteger(QStringLiteral("Int"), -5);
        writer.WriteInteger(QStringLiteral("Two"), 2);
        writer.WriteString(QStringLiteral("Str"), QStringLiteral("text"));
        writer.WriteString(QStringLiteral("Empty"), QString());
        writer.WriteFloat(QStringLiteral("Float"), 2.5);
        writer.WriteFloat(QStringLiteral("NaN"), std::numeric_limits<double>::quiet_NaN());
        writer.WriteBinaryData(QStringLiteral("Short"), QByteArray(4, '\1'));
        writer.WriteString(QStringLiteral("Font"), QStringLiteral("Arial,12,000,0,0"));
        writer.CloseKey();
    }
    static QString Key() { return SettingsRoot() + QStringLiteral("Test\\"); }
};

TEST_F(RegistryExTest, TypedReadersFallBackToTheDefault)
{
    TRegistryEx reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(Key()));
    EXPECT_EQ(reg.ReadIntegerDef(QStringLiteral("Int"), 9), -5);
    EXPECT_EQ(reg.ReadIntegerDef(QStringLiteral("Str"), 9), 9) << "wrong type";
    EXPECT_EQ(reg.ReadIntegerDef(QStringLiteral("Missing"), 9), 9);
    EXPECT_TRUE(reg.ReadBoolDef(QStringLiteral("Two"), false)) << "any non-zero integer is true";
    EXPECT_TRUE(reg.ReadBoolDef(QStringLiteral("Float"), true)) << "wrong type";
    EXPECT_FALSE(reg.ReadBoolDef(QStringLiteral("Missing"), false));
    EXPECT_EQ(reg.ReadStringDef(QStringLiteral("Str"), QStringLiteral("d")),
              QStringLiteral("text"));
    // An empty stored string counts as absent and gives the default.
    EXPECT_EQ(reg.ReadStringDef(QStringLiteral("Empty"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(reg.ReadStringDef(QStringLiteral("Int"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(reg.ReadStringDef(QStringLiteral("Missing"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(reg.ReadFloatDef(QStringLiteral("Float"), 1.0), 2.5);
    EXPECT_EQ(reg.ReadFloatDef(QStringLiteral("Short"), 1.0), 1.0) << "4 bytes are not a float";
    EXPECT_EQ(reg.ReadFloatDef(QStringLiteral("Int"), 1.0), 1.0);
    // A stored NaN is not returned; the default takes its place.
    EXPECT_EQ(reg.ReadFloatDef(QStringLiteral("NaN"), 1.0), 1.0);

    TFontSpec font = OldFont();
    // ReadFontDef returns the very object passed in. On a failing text it keeps the fields applied
    // before the failure, here the name and size.
    TFontSpec& same = reg.ReadFontDef(QStringLiteral("Font"), font);
    EXPECT_EQ(&same, &font);
    EXPECT_EQ(font.Name, QStringLiteral("Arial"));
    EXPECT_EQ(font.Size, 12);
    EXPECT_TRUE(font.Bold) << "the style field failed, so the style stays";
    font = OldFont();
    // A value of another type and a missing value both leave the font exactly as it was passed.
    reg.ReadFontDef(QStringLiteral("Int"), font);
    reg.ReadFontDef(QStringLiteral("Missing"), font);
    EXPECT_EQ(font, OldFont());
}

TEST_F(RegistryExTest, WriteStringSafeSwallowsAFailedWrite)
{
    TRegistryEx reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(Key()));
    // The key is open read-only, so the plain writer throws ERegistryError. The Safe variant
    // catches it, and the value is still not created.
    EXPECT_THROW(reg.WriteString(QStringLiteral("New"), QStringLiteral("x")), ERegistryError);
    EXPECT_NO_THROW(reg.WriteStringSafe(QStringLiteral("New"), QStringLiteral("x")));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("New")));

    TRegistryEx writer;
    ASSERT_TRUE(writer.OpenKey(Key(), false));
    const TFontSpec font{QStringLiteral("Mono"), 9, false, true, false, false, clRed, 0};
    writer.WriteFont(QStringLiteral("Font"), font);
    // WriteFont overwrites the SetUp font text with the FontToString form, in which clRed is
    // written as 255.
    EXPECT_EQ(writer.ReadString(QStringLiteral("Font")), QStringLiteral("Mono,9,0100,255,0"));
}
} // namespace
