/*
 * Guards changes to a bill: a stored one goes into edit only while its state is open, a new one
 * without that test.
 */
#include "core/BillChange.h"
#include "core/BillRules.h"
#include "core/DialogService.h"
#include "core/OperationDocuFrm.h"
#include "platform/data/DataSet.h"

bool OpenBillForChange(TVazozodarir_OperationDocuFrm &window)
{
    db::DataSet &m = *window.master();
    const bool open = !window.StateField.isEmpty() && m.isActive() && !m.isEmpty() && IsBillOpen(m, window.StateField);
    if (m.state() != db::DataSet::State::Insert && !open) {
        ShowMsg(QStringLiteral("不能修改，请先消审单据"));
        return false;
    }
    if (!m.isEditing())
        m.edit();
    return true;
}

QString BillText(const TVazozodarir_OperationDocuFrm &window, const QString &field)
{
    const db::DataSet &m = *window.master();
    // A closed or empty master gives an empty string, as there is no record to read.
    return m.isActive() && !m.isEmpty() ? m.value(field).toString().trimmed() : QString();
}
