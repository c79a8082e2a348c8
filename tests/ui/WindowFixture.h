#pragma once

// A main window on its own settings file, shown and active, with its system dialogs answered by
// the test.

#include "Unit1.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace miravesk::testing {

struct DialogAnswers {
    std::optional<QString> openFile;
    std::optional<QString> saveFile;
    std::optional<PaneFontChoice> font;
    int openCalls = 0;
    int saveCalls = 0;
    int fontCalls = 0;
    QString lastOpenName;
    QString lastSaveName;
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
            [shared](QWidget*, const QString& last) {
                ++shared->saveCalls;
                shared->lastSaveName = last;
                return shared->saveFile;
            },
            [shared](QWidget*, const PaneFontChoice&) {
                ++shared->fontCalls;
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

} // namespace miravesk::testing
