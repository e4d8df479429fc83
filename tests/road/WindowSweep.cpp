#include "tests/road/WindowSweep.h"
#include "core/MasterDetailDataSet.h"
#include "core/OperationDocuFrm.h"
#include "login/DataModule.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "tests/road/RoadFixture.h"
#include <QWidget>

namespace road {

SweepDialogs::SweepDialogs()
{
    m_previous = DialogService::install(this);
}

SweepDialogs::~SweepDialogs()
{
    DialogService::install(m_previous);
}

void SweepDialogs::showMessage(const QString &text)
{
    shown << text;
}

bool SweepDialogs::askYesNo(const QString &text)
{
    shown << text;
    return false;
}

int SweepDialogs::askYesNoCancel(const QString &text)
{
    shown << text;
    return AnswerNo;
}

void SweepDialogs::showError(const QString &text, const QString &)
{
    shown << text;
}

void SweepDialogs::showInformation(const QString &text, const QString &)
{
    shown << text;
}

void SweepDialogs::showPlainMessage(const QString &text, const QString &)
{
    shown << text;
}

int SweepDialogs::execModal(QWidget *window)
{
    if (window)
        window->close();
    return 0;
}

bool openStoredBill(TVazozodarir_OperationDocuFrm &doc)
{
    const TMasterDetailDataSet &md = *doc.MasterDetailDataSet1;
    if (md.KeyField.isEmpty() || md.MasterTableName.isEmpty())
        return false;
    const QString bill = scalar(DM->CON, QStringLiteral("select max(%1) from %2").arg(md.KeyField, md.MasterTableName)).toString();
    if (bill.isEmpty())
        return false;
    if (!doc.StateField.isEmpty())
        DM->CON.execute(QStringLiteral("update %1 set %2 = '未定', fbitIsCheck = 0 where %3 = :n")
                            .arg(md.MasterTableName, doc.StateField, md.KeyField),
                        {{QStringLiteral("n"), bill}});
    doc.OpenBill(bill);
    return billNo(doc) == bill && doc.detail() && doc.detail()->isActive() && !doc.detail()->isEmpty();
}

} // namespace road
