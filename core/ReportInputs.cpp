#include "core/ReportInputs.h"
#include "core/CustomerFilter.h"
#include "core/DialogService.h"
#include "core/WindowRegistry.h"
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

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

bool RefusedHiddenCustomer(QLineEdit *code, QLineEdit *name)
{
    if (!code || code->text().trimmed().isEmpty() || CustomerVisible(code->text()))
        return false;
    code->clear();
    if (name)
        name->clear();
    ShowMsg(QStringLiteral("客户不存在,请重新选择客户"));
    return true;
}

QString DateText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace reportinputs
