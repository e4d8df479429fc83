#pragma once
// The sample picture of a printed item: the viewer the job ticket shows it in, and what a ticket
// accepts as a new one.
#include <QByteArray>
#include <QDialog>
#include <functional>

class QLabel;

// The sample picture viewer: one picture, nothing else.
class TManu_SamplePicture2Frm : public QDialog
{
    Q_OBJECT
public:
    explicit TManu_SamplePicture2Frm(QWidget *parent = nullptr);
    QLabel *Image1 = nullptr;
    // Shows the picture of these bytes; false when they are not a picture.
    bool loadPicture(const QByteArray &bytes);
    bool hasPicture() const;
};

// Picture bytes a ticket accepts as a sample picture: JPEG of at most 1 MB.
bool IsAcceptableSamplePicture(const QByteArray &bytes);
// The bytes of a chosen picture file; none when it cannot be read or is over 1 MB.
QByteArray ReadSamplePictureFile(const QString &file);
// The picture file the user chooses ("jpg (*.jpg)"); empty when none. Tests install their own
// chooser in place of the file dialog.
QString ChooseSamplePictureFile(QWidget *parent);
void SetSamplePictureChooser(std::function<QString()> chooser);
