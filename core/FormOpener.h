#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

// Opens a window modally the way every menu action does: the loading window shows while the
// window is made; an empty variable gets a new top-level window, a filled one is shown again
// as it was left (document, picker and edit windows live on). A window that frees itself on
// close (Qt::WA_DeleteOnClose: list and report windows) is freed when its modal show ends and
// the variable is emptied, so the next call makes a new one. The modal show goes through
// DialogService::execModal. Returns the modal result (see DialogService::execModal).
int ShowFormModal(const std::function<QWidget *()> &create, QPointer<QWidget> &form);
// "ConfigFile/WindowSet.ini" in the program's folder: each user's size, position and maximised
// state of the windows shown modally (DefaultDialogService::runModal restores and keeps them).
QString WindowPlacementFile();

template<class F>
int ShowFormModal(QPointer<F> &form)
{
    QPointer<QWidget> window(form.data());
    const int result = ShowFormModal([] { return static_cast<QWidget *>(new F()); }, window);
    form = static_cast<F *>(window.data());
    return result;
}

// For a plain pointer variable. The variable must outlive the window (a global or a member of
// a longer-lived object): it is emptied when the window is destroyed, whenever that happens.
template<class F>
int ShowFormModal(F *&form)
{
    QPointer<QWidget> window(form);
    const int result = ShowFormModal(
        [&form] {
            F *created = new F();
            QObject::connect(created, &QObject::destroyed, [&form, created] {
                if (form == created)
                    form = nullptr;
            });
            return static_cast<QWidget *>(created);
        },
        window);
    form = static_cast<F *>(window.data());
    return result;
}
