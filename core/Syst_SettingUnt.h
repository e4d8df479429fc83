#pragma once
// The column settings dialog of the lists ("设置"): one ticked line per grid column for its
// visibility, with the title editable in place, and a font choice for the report lists.
#include "core/FormatAllBillEdtFrm.h"
#include <QFont>
#include <QPointer>

class QListWidget;
class QPushButton;
namespace widgets {
class DataGrid;
}

class TSyst_SettingFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TSyst_SettingFrm(QWidget *parent = nullptr);

    // The grid whose columns are offered; without one the dialog closes when shown.
    QPointer<widgets::DataGrid> Grid;
    QListWidget *ChkBox = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CloseBtn = nullptr;
    QPushButton *FontBtn = nullptr;

    // Fills the check list from the grid: every column in grid order, ticked when visible.
    void fillFromGrid();
    // Applies the checks and texts to the grid's columns (visibility and title).
    void applyToGrid() const;
    // The font chosen with the font button (valid only when chosen).
    bool fontChosen() const { return m_fontChosen; }
    QFont chosenFont() const { return m_font; }
    void chooseFont();

protected:
    void onFormShow() override;

private:
    QFont m_font;
    bool m_fontChosen = false;
};

// The settings command of a list: shows the dialog on the grid and applies the result on OK
// (with the chosen font to the grid's cells and titles when applyFont). True when applied.
bool RunColumnSettings(widgets::DataGrid &grid, bool applyFont = false);
