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
#include <QTemporaryDir>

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
    QString PathOf(const char* name) const { return dir_->filePath(QString::fromLatin1(name)); }

    std::unique_ptr<WindowFixture> Open() {
        auto window = std::make_unique<WindowFixture>(PathOf("settings.reg"));
        if (!window->ShowActive())
            qFatal("the main window did not become active");
        return window;
    }

    std::unique_ptr<QTemporaryDir> dir_;
};

void WindowFaultTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void WindowFaultTest::cleanup() {
    QVERIFY(faults::LiftFileSizeLimit());
    dir_.reset();
}

void WindowFaultTest::saveThatFillsTheDiskKeepsPaneAndEarlierFile() {
    auto w = Open();
    const QString result = QStringLiteral("Schuka i jozh\n").repeated(1000);
    w->memo2->setPlainText(result);
    const QString path = PathOf("result.txt");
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
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("result.txt")});
    QVERIFY(w->form->isVisible());
}

namespace {

// Opens the rules dialog from the menu, replaces the text of one replacement cell by `keys`
// typed key by key followed by `committed`, which comes through the input method as characters
// beyond the keyboard do, and presses OK. False when the dialog did not come up.
bool EnterReplacement(WindowFixture& w, SlotIndex slot, const QString& keys,
                      const QString& committed) {
    bool reached = false;
    QTimer::singleShot(0, w.form.get(), [&] {
        auto* dialog = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        reached = QTest::qWaitForWindowActive(dialog);
        QTableWidget* grid = dialog->StringGrid1;
        grid->setFocus();
        grid->setCurrentCell(0, slot);
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(0, slot)));
        if (editor) {
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, keys);
            QInputMethodEvent commit;
            commit.setCommitString(committed);
            QApplication::sendEvent(editor, &commit);
        }
        QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
        if (dialog->isVisible()) {
            reached = false;
            dialog->reject();
        }
    });
    w.Action("RecodeRools1")->trigger();
    return reached;
}

} // namespace

void WindowFaultTest::veryLongReplacementKeepsFiveCharacters() {
    auto w = Open();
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
