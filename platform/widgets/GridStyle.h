#pragma once
#include <QColor>
#include <QString>

namespace widgets {

// Colours of the designs are Windows values written $BBGGRR.
QColor colorFromBgr(unsigned bgr);

// Display parameters of every grid. The defaults are the system's own; the login copies the
// user's theme and formats over shared() before any window is built.
struct GridStyle
{
    QColor gridColor = colorFromBgr(0xCEDFDE);          // cell background where a column sets none
    QColor fixedColor = colorFromBgr(0xCEDFDE);         // titles
    QColor indicatorColor = colorFromBgr(0xCEDFDE);     // the row indicator at the left
    QColor footerColor = colorFromBgr(0xCEDFDE);        // text and count footers
    QColor sumFooterColor = colorFromBgr(0xCEDFDE);     // sum footers
    QColor selectedCellColor = colorFromBgr(0x31CFFF);  // the current cell (or row)
    QColor readOnlyColumnColor = colorFromBgr(0xDEEBEF);
    QColor editableColumnColor = colorFromBgr(0xF3FDFD);
    QColor titleFontColor = colorFromBgr(0x222222);
    QColor textColor = QColor(0, 0, 0);                  // window text
    QColor lineColor = QColor(0xB8, 0xC4, 0xC8);         // cell borders
    QColor dropDownColor = colorFromBgr(0xEBF3F5);       // rows of drop-down lists and grids
    QColor dropDownSelectColor = colorFromBgr(0x31CFFF); // the highlighted drop-down row
    int rowHeight = 16;          // grows to the font's height when the font needs more
    int titleHeight = 0;         // 0: by the title font
    int indicatorWidth = 15;
    // Display formats selected by the column format markers.
    QString moneyFormat = QStringLiteral("0.00");
    QString priceFormat = QStringLiteral("0.000");
    QString qtyFormat = QStringLiteral("0.00");
    QString percentFormat = QStringLiteral("0.00");
    QString newRecordText = QStringLiteral("新记录"); // the extra last line of drop-downs offering a new entry
    QString newRecordKey = QStringLiteral("1234567890"); // first column of a drop-down grid's new-entry row

    static GridStyle &shared();
};

// Colours of the data-aware edits.
struct ControlStyle
{
    QColor disabledEditColor = colorFromBgr(0xE6F3F5);
    QColor editableColor = colorFromBgr(0xF3FDFD);

    static ControlStyle &shared();
};

// Display formats of the designs use Delphi's letters ("yyyy-mm-dd hh:nn"); Qt writes months
// as M and minutes as m. Number formats pass through unchanged.
QString toQtDateFormat(const QString &format);

} // namespace widgets
