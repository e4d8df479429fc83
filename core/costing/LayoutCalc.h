#pragma once
// The exchange with the outside layout calculators: the part's figures go into a one-line
// parameter file in the user's layout folder, the calculator of the chosen layout type is started
// without waiting, and later the layout it left in its result file goes back into the part's
// boxes. The windows only supply the figures and fill their boxes; everything here is plain text.
#include <QString>
#include <QStringList>
#include <functional>

namespace layoutcalc {

// The three layout types the type list offers.
QStringList TypeNames(); // "包装盒开版", "多形状开版", "拎袋开版"
// The program a type starts by default (in the program folder's "Case" folder): QvBOXCount.exe,
// QvPolyCount.exe, QvBagCount.exe; empty for another text.
QString ProgramOfType(const QString &typeName);

// What the parameter line is made of.
struct PartFigures
{
    QString machine;        // the machine box ("|" is written when empty)
    QString quantity;       // the part quantity as typed
    bool web = false;       // web printing (rolls) instead of offset (sheets)
    QString materialWidth;  // offset: mm; web: the width box as typed (cm)
    QString materialLength; // offset: mm; web: metres
    QString productSize;    // "a*b" or "a*b*c" in the press-size unit; anything else gives no size
};

// The line between and with its quotes, without the line break: machine, quantity, material
// width and length in cm, the printing kind ("0" offset, "1" web), then the product size's figures
// (a third "0" for two), each followed by one blank except the last size figure.
QString ParameterLine(const PartFigures &f);

// Where the exchange happens and what it runs, from the settings file's [Layout] section.
struct Settings
{
    QString folder;                 // Folder: the user's own work folder (default: a "Case" folder per user)
    QString codePage = QStringLiteral("GB18030"); // CodePage: of the parameter file
    QStringList commands;           // Box, Poly, Bag: the program started for each type
    QString pressUnit;              // the press-size unit passed to our calculator ("mm" or "cm")
};
// settingsFolder: where the settings file lies (empty: the program folder); user: the login name.
Settings ReadSettings(const QString &user, const QString &pressUnit, const QString &settingsFolder = {});

// Starts the calculator of typeName: writes the parameter file, removes the last result and
// launches the type's command in the work folder without waiting. Returns an error text, empty
// when the program started.
QString Start(const Settings &s, const QString &typeName, const PartFigures &f);

// Replaces the launch for tests: gets the program, its arguments and the working folder.
using Launcher = std::function<bool(const QString &program, const QStringList &args, const QString &folder)>;
void SetLauncher(Launcher launcher);

// The layout the calculator left, checked whole before anything is filled.
struct Result
{
    QString materialWidth, materialLength; // mm (the result's cm times 10)
    QString pressWidth, pressLength;       // in the press-size unit
    QString cuts, ups, machine;
};
// Reads the result file: false with the message to show when there is none ("没有排版结果") or
// a figure is not a number; *out is changed only when the whole result is good.
bool ReadResult(const Settings &s, Result *out, QString *error);

// File names in the work folder.
constexpr const char *ParameterFileName = "OutParameter.txt";
constexpr const char *ResultFileName = "temp.ini";
constexpr const char *ResultSection = "BagNestParam";

} // namespace layoutcalc
