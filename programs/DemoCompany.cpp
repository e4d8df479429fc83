#include "programs/DemoCompany.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "programs/PlantGenerator.h"

namespace plant {

QString RunDemoAudit(db::Connection &c, const schema::DemoAudit &a)
{
    BillAuditRequest req;
    req.billType = a.kind;
    req.billNo = a.no;
    req.flag = a.flag;
    req.periodId = a.at.date().toString(QStringLiteral("yyyyMM"));
    req.checkPerson = a.who;
    req.checkDate = a.at.date();
    const BillAuditResult res = AuditBill(c, req);
    if (res.returnValue == 0 && res.answer.isEmpty())
        return {};
    // An approval model's answer, or a refusal that gave no words, still stops the load.
    return res.answer.isEmpty() ? QStringLiteral("审核函数返回 %1").arg(res.returnValue) : res.answer;
}

void LoadDemo(db::Connection &con)
{
    schema::loadDemo(con, RunDemoAudit);
}

} // namespace plant
