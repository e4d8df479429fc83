/*
 * Lets the user change a grid's column visibility and titles, and optionally its font, through a
 * modal list. RunColumnSettings sets Grid, fills the list from the columns and copies it back only
 * when the dialog is accepted, so a cancel leaves the grid untouched. List line i stands for grid
 * column i in both directions, so neither side may be reordered in between. The font is kept apart
 * in m_font and reaches the grid only when one was picked and the caller asked for it.
 */
#include "core/Syst_SettingUnt.h"
#include "core/DialogService.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QFontDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TSyst_SettingFrm::TSyst_SettingFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TSyst_SettingFrm"));
    setWindowTitle(QStringLiteral("设置"));
    resize(280, 380);
    ChkBox = new QListWidget(this);
    ChkBox->setObjectName(QStringLiteral("ChkBox"));
    OkBtn = new QPushButton(QStringLiteral("确定"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    CloseBtn = new QPushButton(QStringLiteral("关闭"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    FontBtn = new QPushButton(QStringLiteral("字体"), this);
    FontBtn->setObjectName(QStringLiteral("FontBtn"));
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(FontBtn, &QPushButton::clicked, this, &TSyst_SettingFrm::chooseFont);

    m_font = QFont(QStringLiteral("宋体"));
    m_font.setPixelSize(12);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(FontBtn);
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CloseBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ChkBox, 1);
    layout->addLayout(buttons);
    FormCreate();
}

void TSyst_SettingFrm::fillFromGrid()
{
    ChkBox->clear();
    if (!Grid)
        return;
    for (int i = 0; i < Grid->columnCount(); ++i) {
        const widgets::GridColumn *c = Grid->column(i);
        auto *item = new QListWidgetItem(c->title(), ChkBox);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
        item->setCheckState(c->isVisible() ? Qt::Checked : Qt::Unchecked);
    }
}

void TSyst_SettingFrm::applyToGrid() const
{
    if (!Grid)
        return;
    // Lines and columns are paired by index, and the loop stops at the shorter side: with 5
    // columns and 3 lines, columns 3 and 4 keep their settings.
    for (int i = 0; i < Grid->columnCount() && i < ChkBox->count(); ++i) {
        widgets::GridColumn *c = Grid->column(i);
        const QListWidgetItem *item = ChkBox->item(i);
        c->setVisible(item->checkState() == Qt::Checked);
        c->setTitle(item->text());
    }
}

void TSyst_SettingFrm::chooseFont()
{
    bool ok = false;
    // A cancelled picker leaves ok false, so an earlier choice and the chosen flag both stand.
    const QFont f = QFontDialog::getFont(&ok, m_font, this);
    if (ok) {
        m_font = f;
        m_fontChosen = true;
    }
}

void TSyst_SettingFrm::onFormShow()
{
    if (!Grid) {
        // The rejection is queued for the event loop instead of being done inside the show
        // handler.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    fillFromGrid();
}

bool RunColumnSettings(widgets::DataGrid &grid, bool applyFont)
{
    TSyst_SettingFrm dialog(grid.window());
    dialog.Grid = &grid;
    dialog.fillFromGrid();
    if (DialogService::current().execModal(&dialog) != QDialog::Accepted)
        return false;
    dialog.applyToGrid();
    if (applyFont && dialog.fontChosen()) {
        grid.setFont(dialog.chosenFont());
        grid.setTitleFont(dialog.chosenFont());
    }
    return true;
}
