// Failures met through the real main window: a save that fills the disk, and a very long
// replacement typed into the rules grid.

#include "SystemAccess.h"
#include "SystemDialogs.h"
#include "Unit1.h"
#include "WindowFixture.h"
#include "options.h"

#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

using namespace miravesk;
using namespace miravesk::testing;

class WindowFaultTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveThatFillsTheDiskKeepsPaneAndEarlierFile();
    void veryLongReplacementKeepsFiveCharacters();

private:
    std::unique_ptr<TestFolder> folder_;
};

void WindowFaultTest::init() {
    folder_ = std::make_unique<TestFolder>();
    QVERIFY(folder_->IsValid());
}

void WindowFaultTest::cleanup() {
    QVERIFY(faults::LiftFileSizeLimit());
    folder_.reset();
}

void WindowFaultTest::saveThatFillsTheDiskKeepsPaneAndEarlierFile() {
    auto w = folder_->OpenWindow();
    const QString result = QStringLiteral("Schuka i jozh\n").repeated(1000);
    w->memo2->setPlainText(result);
    const QString path = folder_->PathOf(QStringLiteral("result.txt"));
    const QByteArray earlier = "the user's earlier result\r\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    }
    w->answers->saveFile = path;

    if (!faults::LimitFileSize(1024))
        QSKIP("no per-process file size limit on this system");
    QString shown;
    AnswerNextModal([&shown](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            shown = box->windowTitle() + QLatin1Char('|') + box->text();
        static_cast<QDialog*>(modal)->reject();
    });
    w->Action("Save2")->trigger();
    QVERIFY(faults::LiftFileSizeLimit());

    QCOMPARE(shown, ApplicationTitle() + QStringLiteral("|Stream write error."));
    QCOMPARE(w->memo2->toPlainText(), result);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), earlier);
    QCOMPARE(QDir(folder_->Path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("result.txt")});
    QVERIFY(w->form->isVisible());
}

namespace {

// Opens the rules dialog from the menu, replaces the text of one replacement cell by `keys`
// typed key by key followed by `committed`, which comes through the input method as characters
// beyond the keyboard do, and presses OK. False when the dialog did not come up.
bool EnterReplacement(WindowFixture& w, SlotIndex slot, const QString& keys,
                      const QString& committed) {
    return RunModal<TOptionsForm>([&] { w.Action("RecodeRools1")->trigger(); },
                                  [&](TOptionsForm& dialog) {
                                      if (QLineEdit* editor = OpenRuleEditor(dialog, slot)) {
                                          QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                                          QTest::keyClicks(editor, keys);
                                          QInputMethodEvent commit;
                                          commit.setCommitString(committed);
                                          QApplication::sendEvent(editor, &commit);
                                      }
                                      QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
                                  });
}

} // namespace

void WindowFaultTest::veryLongReplacementKeepsFiveCharacters() {
    auto w = folder_->OpenWindow();
    QString typed;
    while (typed.size() < 10000)
        typed += QStringLiteral("🦊ab😀c");
    const SlotIndex lowerA = *SlotOfUnicode(u'а');

    QVERIFY(EnterReplacement(*w, lowerA, QString(2000, u'x'), typed));
    QCOMPARE(GetRuleText(ActiveRules, lowerA), std::u16string(u"xxxxx"));

    QVERIFY(EnterReplacement(*w, lowerA, QString(), typed));
    QCOMPARE(GetRuleText(ActiveRules, lowerA), std::u16string(u"🦊ab😀c"));

    w->memo1->setPlainText(QStringLiteral("ааа"));
    w->Action("Recode2")->trigger();
    QCOMPARE(w->memo2->toPlainText().trimmed(), QStringLiteral("🦊ab😀c").repeated(3));
}

QTEST_MAIN(WindowFaultTest)
#include "WindowFaultTest.moc"
