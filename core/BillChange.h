#pragma once
// The step every change a document window makes from a button or picker starts with: a new or
// open bill is put into edit state; a closed (audited) one is refused with the message.
#include <QString>

class TVazozodarir_OperationDocuFrm;

// False, after "不能修改，请先消审单据", when the window's bill is neither new nor open.
bool OpenBillForChange(TVazozodarir_OperationDocuFrm &window);
// A field of the window's current bill, trimmed; empty without a current bill.
QString BillText(const TVazozodarir_OperationDocuFrm &window, const QString &field);
