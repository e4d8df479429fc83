#include "core/ReportInputs.h"
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "core/DialogService.h"
#include "core/WindowRegistry.h"
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace reportinputs {

QWidget *ReportWindow(const QString &className)
{
    return IsWindowRegistered(className) ? EnsureRegisteredWindow(className) : nullptr;
}

void Hand(QWidget *window, const QVariantMap &values, const QMap<QString, QString> &labels)
{
    if (!window)
        return;
    for (auto it = values.begin(); it != values.end(); ++it)
        window->setProperty(it.key().toUtf8().constData(), it.value());
    for (auto it = labels.begin(); it != labels.end(); ++it)
        if (auto *label = window->findChild<QLabel *>(it.key()))
            label->setText(it.value());
}

namespace {
// Why a typed customer code is not taken, or an empty text when it is.
QString CustomerCodeRefusal(const QString &code)
{
    if (code.isEmpty())
        return {};
    if (!RecordExists(QStringLiteral("Customer"), QStringLiteral("fstrCustomerID"), code))
        return QStringLiteral("客户不存在,请重新选择客户");
    if (!CustomerVisible(code))
        return HiddenCustomerBillText();
    return {};
}
} // namespace

bool RefusedHiddenCustomer(QLineEdit *code, QLineEdit *name)
{
    if (!code)
        return false;
    const QString refusal = CustomerCodeRefusal(code->text().trimmed());
    if (refusal.isEmpty())
        return false;
    code->clear();
    if (name)
        name->clear();
    ShowMsg(refusal);
    return true;
}

void TakeTypedCustomer(QLineEdit *code, QLineEdit *name)
{
    code->setProperty("typedCustomerCondition", true);
    // Only a code typed since the box last took one is looked up: a picked one stands as picked.
    auto typed = std::make_shared<bool>(false);
    QObject::connect(code, &QLineEdit::textEdited, code, [typed] { *typed = true; });
    QObject::connect(code, &QLineEdit::editingFinished, code, [code, name = QPointer<QLineEdit>(name), typed] {
        if (!*typed)
            return;
        *typed = false;
        const QString id = code->text().trimmed();
        if (id.isEmpty()) {
            if (name)
                name->clear();
            return;
        }
        if (RefusedHiddenCustomer(code, name)) {
            // Back in the box for the correction, once the move the key asked for is done.
            QTimer::singleShot(0, code, [code] {
                if (code->isVisible() && code->isEnabled())
                    code->setFocus(Qt::OtherFocusReason);
            });
            return;
        }
        code->setText(id);
        if (name)
            name->setText(CustomerNameOf(id));
    });
}

QString DateText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace reportinputs
