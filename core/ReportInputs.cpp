/*
 * Passes a condition dialog's values and captions to a report window, and checks party codes typed
 * into the dialog. A typed code is judged in two places: an event filter looks the party up when
 * the code box loses focus, and RefusedHiddenCustomer asks only CustomerVisible, with no look-up
 * of its own. On refusal both empty the code and name boxes and show a message.
 */
#include "core/ReportInputs.h"
#include "core/CustomerFilter.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "platform/data/Connection.h"
#include <QFocusEvent>
#include <QPointer>
#include "core/WindowRegistry.h"
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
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

namespace {
class TypedCodeFilter : public QObject
{
public:
    TypedCodeFilter(QLineEdit *code, QLineEdit *name, Party party) : QObject(code), m_code(code), m_name(name), m_party(party)
    {
        // textEdited fires for the user's typing but not for setText or clear, so text set by
        // code, as in take, does not count as typed.
        QObject::connect(code, &QLineEdit::textEdited, this, [this] {
            m_typed = true;
            if (m_name)
                m_name->clear();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_code && event->type() == QEvent::FocusOut && m_typed) {
            // Switching windows or opening a popup also takes the focus, though the user has not
            // left the box; m_typed then stays set and the look-up waits for the real departure.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                take();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void take()
    {
        // Reset first, so leaving the box again without new typing looks nothing up.
        m_typed = false;
        const QString code = m_code->text().trimmed();
        if (code.isEmpty())
            return;
        const bool customer = m_party == Party::Customer;
        const QString who = customer ? QStringLiteral("客户") : QStringLiteral("供应商");
        QString name;
        bool found = false;
        // A customer the user may not see skips the query and ends in the same message as an
        // unknown code.
        if (db::Connection *con = CommonConnection(); con && (!customer || CustomerVisible(code))) {
            auto r = con->exec(customer ? QStringLiteral("select fstrCustomerName from Customer where fstrCustomerID = :c")
                                        : QStringLiteral("select fstrSupplyName from Supply where fstrSupplyID = :c"),
                               {{QStringLiteral("c"), code}});
            if (r.next()) {
                found = true;
                name = r.value(0).toString().trimmed();
            }
        }
        if (found) {
            m_code->setText(code);
            if (m_name)
                m_name->setText(name);
            return;
        }
        m_code->clear();
        if (m_name)
            m_name->clear();
        ShowMsg(who + QStringLiteral("不存在,请重新选择") + who);
        // The focus change is still under way here, so the return to the box waits for the event
        // loop; by then the box may be gone, hidden or disabled.
        QTimer::singleShot(0, m_code, [box = QPointer<QLineEdit>(m_code)] {
            if (box && box->isVisible() && box->isEnabled())
                box->setFocus(Qt::OtherFocusReason);
        });
    }

    QLineEdit *m_code;
    QPointer<QLineEdit> m_name;
    Party m_party;
    bool m_typed = false;
};
} // namespace

void FillNameOnTypedCode(QLineEdit *code, QLineEdit *name, Party party)
{
    if (!code)
        return;
    // The code box owns the filter as its parent. Call this once per box, since each call adds
    // another filter.
    code->installEventFilter(new TypedCodeFilter(code, name, party));
}

QString DateText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace reportinputs
