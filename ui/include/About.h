#pragma once

#include "SystemInfo.h"

#include <QDialog>
#include <QImage>
#include <QLocale>
#include <QRgb>

#include <cstdint>

class QFrame;
class QLabel;
class QPalette;
class QPushButton;

namespace miravesk {

// The About dialog: a new one for every showing, destroyed when it closes.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // Sets the text of OS.
    void FormatOsVersion();
    // Sets OS, then the memory figure of PhysMem.
    void ShowPhysicalMemory();

    // Enter, Esc and the close box all end the dialog as OK does.
    void reject() override;

    QFrame* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Version = nullptr;
    QLabel* Rights = nullptr;
    QLabel* Label1 = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* OS = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* PhysMem = nullptr;
    QPushButton* OKButton = nullptr;

private:
    void FormCreate();
    void ShowBanner();
};

// Makes a TAboutBox, shows it modally and destroys it however the showing ends.
void ShowAboutBox();

// "Windows NT 5.1 (Build 2600: Service Pack 3)" and the like, from a Windows version record.
QString FormatOsVersion(const OsVersionRecord& record);

// The same line for any other system, from its own product name and kernel version.
QString FormatOtherOsVersion(const QString& productName, const QString& kernelVersion);

// Whole kilobytes, grouped in threes as the locale groups numbers, then " KB"; nothing but " KB"
// below one kilobyte.
QString FormatPhysicalMemory(std::uint64_t totalBytes, const QLocale& locale);

// The colours of three-dimensional buttons that replace the banner's four shades.
struct ButtonShades {
    QRgb highlight; // replaces white
    QRgb face;      // replaces silver (192, 192, 192)
    QRgb shadow;    // replaces gray (128, 128, 128)
    QRgb text;      // replaces black
};

ButtonShades ButtonShadesOf(const QPalette& palette);

// A copy of a picture with a colour table in which the four exact shades become the button
// colours; every other entry, and a picture without a colour table, stays as it is.
QImage RemapButtonShades(const QImage& picture, const ButtonShades& shades);

} // namespace miravesk
