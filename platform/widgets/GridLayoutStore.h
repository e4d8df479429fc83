#pragma once
#include "platform/system/IniFile.h"
#include <QString>

class QWidget;

namespace widgets {

class DataGrid;

// Keeps what a user arranged on a window in an INI file, one section per window: the grids'
// column order, widths and visibility and their fonts, the window's bounds and the values of
// chosen controls. The files are the system's ("ReportSet.ini", "MDBillSet.ini", "MDRegSet.ini",
// "SelSet.ini", ... in the "ConfigFile" folder).
//
// Keys of a section:
//   <grid>.<column>=<position>,<width>,<visible>   columns by name; a repeated name gets "#2", "#3";
//                                                  width 0: none chosen by the user (the grid fits it)
//   <grid>.<column>.DropDown=<rows>,<width>        a text drop-down the user sized with its grip
//   <grid>.Font=..., <grid>.TitleFont=...          QFont descriptions
//   Left=, Top=, Width=, Height=                   the window's bounds
//   <control>.Value=...                            a control's text, choice or tick
class GridLayoutStore
{
public:
    // <program folder>/ConfigFile/<fileName>
    static QString configFile(const QString &fileName);

    // section: the window's name. With a program qualifier set the section is
    // "<qualifier>.<section>": two programs sharing one folder keep their windows apart where
    // both name a window alike but lay it out differently.
    GridLayoutStore(const QString &iniPath, const QString &section);
    static void setProgramQualifier(const QString &qualifier);
    static QString programQualifier();

    QString section() const { return m_section; } // as stored, qualified
    sys::IniFile &ini() { return m_ini; }

    void saveGrid(const DataGrid *grid, bool fonts = true);
    // False when the section holds nothing for the grid (the designed layout stays).
    bool restoreGrid(DataGrid *grid, bool fonts = true) const;
    // Only the drop-down sizes the user gave the grid's columns (part of saveGrid).
    void saveDropDowns(const DataGrid *grid);
    void saveBounds(const QWidget *window);
    bool restoreBounds(QWidget *window) const;
    // Line edits, combo boxes, check and radio buttons, spin and date edits, plain text edits.
    void saveControl(const QWidget *control);
    bool restoreControl(QWidget *control) const;
    void setValue(const QString &key, const QString &value);
    QString value(const QString &key, const QString &defaultValue = {}) const;
    // Writes the file; false when it cannot be written.
    bool save() const;

private:
    static QString gridKey(const DataGrid *grid);
    static QStringList columnIds(const DataGrid *grid);

    sys::IniFile m_ini;
    QString m_section;
};

} // namespace widgets
