// The process panels' item commands: an input box or a drop-down added to the open process
// group, an item changed or deleted. Every change goes to the catalogue at once (for every ticket
// and user) and the panel is rebuilt from it with its items ready to be moved.
#include "core/DialogService.h"
#include "core/ProcessPanelControls.h"
#include "jobticket/Manu_FieldItemDialogs.h"
#include "jobticket/Manu_FieldItems_Rules.h"
#include "jobticket/Manu_Printing_DocuUnt.h"
#include "jobticket/Manu_TicketProcess.h"
#include "masterdata/BaseData_TechnicsManage.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

using namespace jobticket;
using processpanel::ItemOrder;
using processpanel::NameSource;

namespace {
const QString NoRightText = QStringLiteral("没有修改工序资料的权限");

bool mayChange()
{
    if (MayMaintainTechnics())
        return true;
    ShowMsg(NoRightText);
    return false;
}
} // namespace

void TManu_TicketProcessPnl::buildItemMenu(QMenu *menu, PanelKind kind, const char *prefix)
{
    auto add = [this, menu, prefix](const char *text, const char *name, const std::function<void()> &f) {
        QAction *a = menu->addAction(QString::fromUtf8(text));
        a->setObjectName(QLatin1String(prefix) + QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, f] { run(f); });
    };
    const bool prepress = kind == PanelKind::Prepress;
    add("下拉框", "ComboItm", [this, kind] { AddDropDownItem(kind); });
    add("输入框", "EditItm", [this, kind] { AddInputItem(kind); });
    if (prepress)
        add("修改控件", "ModifyItm", [this, kind] { ModifyItem(kind); });
    add("删除控件", "DeleteItm", [this, kind] { DeleteItem(kind); });
    if (!prepress)
        add("修改控件", "ModifyItm", [this, kind] { ModifyItem(kind); });
}

QWidget *TManu_TicketProcessPnl::itemPanel(PanelKind kind) const
{
    switch (kind) {
    case PanelKind::Prepress:
        return YqPnl;
    case PanelKind::Printing:
        return ysGxPnl;
    case PanelKind::PostPress:
        break;
    }
    return GxPnl;
}

// The kind the group is looked up by: the tree root the open group hangs under, the printing
// panel's own for the printing group.
QString TManu_TicketProcessPnl::itemGroupKind(PanelKind kind) const
{
    switch (kind) {
    case PanelKind::Prepress:
        return KindPrepress;
    case PanelKind::Printing:
        return KindPrinting;
    case PanelKind::PostPress:
        break;
    }
    return KindPostPress;
}

// The window's focused control when it is one of the panel's built items, named "S" + its id;
// the fixed controls, and controls of other panels, are not.
TYbRunTimeControl *TManu_TicketProcessPnl::focusedItem(PanelKind kind) const
{
    QWidget *w = m_win->focusWidget();
    if (!w)
        return nullptr;
    if (auto *combo = qobject_cast<QComboBox *>(w->parentWidget()); combo && combo->lineEdit() == w)
        w = combo;
    auto *c = dynamic_cast<TYbRunTimeControl *>(w);
    if (!c || w->parentWidget() != itemPanel(kind) || !w->objectName().startsWith(QLatin1Char('S')))
        return nullptr;
    return c;
}

void TManu_TicketProcessPnl::AddInputItem(PanelKind kind)
{
    if (!mayChange())
        return;
    if (!LabelEditFrm)
        LabelEditFrm = new TManu_LabelEdit_DocuFrm(m_win);
    if (DialogService::current().execModal(LabelEditFrm) == QDialog::Accepted) {
        const QString caption = LabelEditFrm->CaptionEdt->text();
        if (caption.isEmpty())
            return;
        AddEditItem(con(), GxLbls->text(), caption, itemGroupKind(kind), LabelEditFrm->TrailEdt->text());
    }
    RebuildPanel(kind);
}

void TManu_TicketProcessPnl::AddDropDownItem(PanelKind kind)
{
    if (!mayChange())
        return;
    if (!ComboxFrm)
        ComboxFrm = new TManu_Combox_DocuFrm(m_win);
    if (DialogService::current().execModal(ComboxFrm) == QDialog::Accepted) {
        const QString caption = ComboxFrm->CaptionEdt->text();
        const QString memo = ComboxFrm->ContentMemo->toPlainText();
        if (caption.isEmpty() || memo.isEmpty())
            return;
        AddComboItem(con(), GxLbls->text(), caption, JoinChoices(memo), itemGroupKind(kind));
    }
    RebuildPanel(kind);
}

void TManu_TicketProcessPnl::DeleteItem(PanelKind kind)
{
    if (!mayChange())
        return;
    TYbRunTimeControl *c = focusedItem(kind);
    if (!c) {
        ShowMsg(QStringLiteral("系统控件，不能删除"));
        return;
    }
    const QString id = c->widget()->objectName().mid(1);
    if (!AskYesNo(QStringLiteral("确定删除吗？")))
        return;
    DeleteFieldItem(con(), id);
    RebuildPanel(kind);
}

void TManu_TicketProcessPnl::ModifyItem(PanelKind kind)
{
    if (!mayChange())
        return;
    TYbRunTimeControl *c = focusedItem(kind);
    if (!c) {
        ShowMsg(QStringLiteral("系统控件，不能修改"));
        return;
    }
    const QString id = c->widget()->objectName().mid(1);
    const FieldItem item = ReadFieldItem(con(), id);
    if (!item.found) {
        // Another user removed it since the panel was built.
        ShowMsg(QStringLiteral("此控件已被删除"));
        RebuildPanel(kind);
        return;
    }
    {
        TManu_TechContentModify_DocuFrm dlg(m_win);
        dlg.setWindowTitle(kind == PanelKind::Prepress ? QStringLiteral("修改") : QStringLiteral("修改工序"));
        dlg.PosEdt->setText(QString::number(item.position));
        dlg.IdEdt->setText(item.id);
        dlg.NameEdt->setText(item.caption);
        dlg.HideChk->setChecked(item.captionHidden);
        if (DialogService::current().execModal(&dlg) == QDialog::Accepted)
            ModifyFieldItem(con(), item.id, dlg.PosEdt->text().toInt(), dlg.NameEdt->text(), dlg.HideChk->isChecked());
    }
    RebuildPanel(kind);
    if (kind == PanelKind::Prepress)
        Memo2->setFocus();
}

void TManu_TicketProcessPnl::RebuildPanel(PanelKind kind)
{
    QWidget *panel = itemPanel(kind);
    const QString group = FindGroupId(con(), GxLbls->text(), itemGroupKind(kind));
    processpanel::BuildProcessPanel(panel, con(), group, ItemOrder::ByPos, NameSource::EdtName);
    processpanel::BeginAdjust(panel);
}
