#pragma once

// What the widget tests share: a main window on its own settings file, shown and active, with its
// system dialogs answered by the test; a folder of the test's own; modal dialogs run and answered
// as a user would.

#include "Unit1.h"
#include "options.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace miravesk::testing {

struct DialogAnswers {
    std::optional<OpenChoice> openFile;
    std::optional<SaveChoice> saveFile;
    std::optional<PaneFontChoice> font;
    int openCalls = 0;
    int saveCalls = 0;
    int fontCalls = 0;
    PaneFontChoice fontOffered; // what the font dialog was last asked to start from
    QString lastOpenName;
    QString lastSaveName;
    SaveFormat lastSaveFormat = DefaultSaveFormat;
};

class WindowFixture {
public:
    explicit WindowFixture(const QString& settingsPath)
        : form(std::make_unique<TForm1>(settingsPath)) {
        auto shared = answers;
        form->SetSystemDialogs({
            [shared](QWidget*, const QString& last) {
                ++shared->openCalls;
                shared->lastOpenName = last;
                return shared->openFile;
            },
            [shared](QWidget*, const QString& last, SaveFormat format) {
                ++shared->saveCalls;
                shared->lastSaveName = last;
                shared->lastSaveFormat = format;
                return shared->saveFile;
            },
            [shared](QWidget*, const PaneFontChoice& current) {
                ++shared->fontCalls;
                shared->fontOffered = current;
                return shared->font;
            },
        });
        memo1 = form->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        memo2 = form->findChild<QPlainTextEdit*>(QStringLiteral("Memo2"));
    }

    bool ShowActive() {
        form->show();
        form->activateWindow();
        return QTest::qWaitForWindowExposed(form.get()) && QTest::qWaitForWindowActive(form.get());
    }

    QAction* Action(const char* name) const {
        return form->findChild<QAction*>(QString::fromLatin1(name));
    }

    template <typename T = QWidget> T* Child(const char* name) const {
        return form->findChild<T*>(QString::fromLatin1(name));
    }

    // The text of the status bar's one panel.
    QString StatusText() const { return Child<QLabel>("StatusBar1Panel0")->text(); }

    // Puts text into a pane as a paste would, with the focus in that pane.
    void Focus(QPlainTextEdit* pane) {
        pane->setFocus();
        QApplication::processEvents();
    }

    std::shared_ptr<DialogAnswers> answers = std::make_shared<DialogAnswers>();
    std::unique_ptr<TForm1> form;
    QPlainTextEdit* memo1 = nullptr;
    QPlainTextEdit* memo2 = nullptr;
};

// A folder of the test's own, removed with everything in it when the folder object goes.
class TestFolder {
public:
    bool IsValid() const { return dir_.isValid(); }
    QString Path() const { return dir_.path(); }
    QString PathOf(const QString& name) const { return dir_.filePath(name); }
    QString SettingsPath() const { return PathOf(QStringLiteral("settings")); }

    // Writes `bytes` to the file `name` in this folder and returns its path; a file that cannot
    // be written ends the test program.
    QString WriteFile(const QString& name, const QByteArray& bytes) const {
        QFile file(PathOf(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write a test file");
        return file.fileName();
    }

    // A main window on this folder's settings file, shown and active.
    std::unique_ptr<WindowFixture> OpenWindow() const {
        auto window = std::make_unique<WindowFixture>(SettingsPath());
        if (!window->ShowActive())
            qFatal("the main window did not become active");
        return window;
    }

private:
    QTemporaryDir dir_;
};

// The bytes of a file, or "<missing>" when it cannot be read.
inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// Types text key by key; letters outside ASCII go as keys carrying their text, as a Russian
// keyboard layout sends them.
inline void TypeText(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(widget, ch.toLatin1());
            continue;
        }
        const auto key = Qt::Key(ch.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(ch), Qt::NoModifier);
    }
}

// Waits for the next modal dialog to come up and hands it to `act`, which must close it.
inline void AnswerNextModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

// Runs `show`, which shows a modal dialog, and once the dialog of type Dialog is up and active
// lets `user` act in it. False when no such dialog came up or `user` left it open (it is then
// cancelled, so that the test goes on instead of waiting for a user).
template <typename Dialog>
bool RunModal(const std::function<void()>& show, const std::function<void(Dialog&)>& user) {
    bool reached = false;
    bool leftOpen = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        poll.stop();
        auto* dialog = qobject_cast<Dialog*>(modal);
        if (!dialog) {
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->reject();
            return;
        }
        reached = QTest::qWaitForWindowActive(dialog);
        user(*dialog);
        if (dialog->isVisible()) {
            leftOpen = true;
            dialog->reject();
        }
    });
    poll.start();
    show();
    poll.stop();
    return reached && !leftOpen;
}

// Opens the in-place editor of a replacement cell of the rules dialog with F2, as a user would,
// and returns it.
inline QLineEdit* OpenRuleEditor(TOptionsForm& dialog, SlotIndex slot) {
    QTableWidget* grid = dialog.StringGrid1;
    grid->setFocus();
    grid->setCurrentCell(0, slot);
    QTest::keyClick(grid, Qt::Key_F2);
    return qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(0, slot)));
}

} // namespace miravesk::testing
