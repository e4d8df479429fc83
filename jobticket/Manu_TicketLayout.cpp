// The job ticket's part panel and the outside layout calculators: the chosen layout type starts
// its calculator with the part's figures, the result button takes the layout back.
#include "core/BillRules.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/costing/LayoutCalc.h"
#include "jobticket/Manu_TicketPartPanel.h"
#include "jobticket/Manu_TicketParts.h"
#include <QLineEdit>
#include <QRadioButton>

namespace {
layoutcalc::Settings layoutSettings()
{
    return layoutcalc::ReadSettings(LoginUserName, Option(QStringLiteral("XsCbm15")).trimmed());
}
} // namespace

void TManu_TicketParts::StartLayout(const QString &typeName)
{
    TManu_TicketPartPanel *p = Panel;
    if (p->ProductEdt->text().trimmed().isEmpty()) {
        ShowMsg(QStringLiteral("数量不为空"));
        p->ProductEdt->setFocus();
        return;
    }
    layoutcalc::PartFigures f;
    f.machine = p->DBEditEh7->text();
    f.quantity = p->ProductEdt->text();
    f.web = p->RadioButton5->isChecked();
    f.materialWidth = p->KlLenEdt->text();
    f.materialLength = p->KlWidEdt->text();
    f.productSize = p->StyleEdt->text();
    const QString error = layoutcalc::Start(layoutSettings(), typeName, f);
    p->LayoutEdt->setText(typeName);
    if (!error.isEmpty())
        ShowMsg(error);
}

void TManu_TicketParts::TakeLayout()
{
    if (!editableOrSay())
        return;
    layoutcalc::Result r;
    QString error;
    if (!layoutcalc::ReadResult(layoutSettings(), &r, &error)) {
        ShowMsg(error);
        return;
    }
    TManu_TicketPartPanel *p = Panel;
    p->KlLenEdt->setText(r.materialWidth);
    p->KlWidEdt->setText(r.materialLength);
    p->PwidEdt->setText(r.pressWidth);
    p->PlenEdt->setText(r.pressLength);
    p->KsEdt->setText(r.cuts);
    p->Pedt->setText(r.ups);
    p->DBEditEh7->setText(r.machine);
    // The sheets follow the new ups and cuts as if they had been typed.
    if (!p->ProductEdt->text().trimmed().isEmpty()) {
        RunTrigger(costing::TicketTrigger::Ups);
        RunTrigger(costing::TicketTrigger::Cuts);
    }
}
