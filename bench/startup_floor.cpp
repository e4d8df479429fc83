// The start-up floor: a minimal Qt Widgets program showing one dialog (a few labels, edits and
// buttons, like a login window), ending as soon as it is up, as the programs do under
// TAVREL_STARTUP_PROBE. startup_bench times it beside SimTavrel and StdTavrel.
#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {
class Dialog : public QDialog
{
protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        QTimer::singleShot(0, [] {
            std::fflush(nullptr);
            std::_Exit(0);
        });
    }
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Dialog d;
    auto *form = new QFormLayout(&d);
    form->addRow(QStringLiteral("用户"), new QLineEdit);
    auto *pass = new QLineEdit;
    pass->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("密码"), pass);
    form->addRow(new QPushButton(QStringLiteral("登录")));
    d.show();
    return app.exec();
}
