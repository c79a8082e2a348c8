#include "WindowFixture.h"

#include "miravesk/Schemes.h"

#include <QMenu>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolBar>

namespace miravesk::testing {
namespace {

QString StatusMessage(WindowFixture& w) {
    return w.Child<QStatusBar>("StatusBar1")->currentMessage();
}

// The marked spans of the result pane, as its text.
QStringList MarkedTexts(WindowFixture& w) {
    QApplication::processEvents();
    QStringList texts;
    for (const QTextEdit::ExtraSelection& mark : w.memo2->extraSelections())
        texts.append(mark.cursor.selectedText());
    return texts;
}

} // namespace

class ReverseCommandTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        folder_ = std::make_unique<TestFolder>();
        QVERIFY(folder_->IsValid());
    }
    void cleanup() { folder_.reset(); }

    void commandStandsInTheFileMenuOnly() {
        auto w = folder_->OpenWindow();
        QAction* command = w->Action("FromLatin1");
        QVERIFY(command != nullptr);
        QCOMPARE(command->text(), QStringLiteral("&Из латиницы"));
        QCOMPARE(command->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
        const QList<QAction*> file = w->Child<QMenu>("File1")->actions();
        QCOMPARE(file.indexOf(command), file.indexOf(w->Action("Recode2")) + 1);
        QVERIFY(!w->Child<QToolBar>("ToolBar1")->actions().contains(command));
        QVERIFY(!command->isEnabled()); // nothing to read yet
        w->memo1->setPlainText(QStringLiteral("Shchuka"));
        QVERIFY(command->isEnabled());
    }

    void readsTheSourceBackAndMarksTheGuesses() {
        auto w = folder_->OpenWindow();
        ActiveRules = MakeSchemeRules(*FindScheme("icao-9303"));
        w->Focus(w->memo1);
        w->memo1->setPlainText(QStringLiteral("Eto vse, Kirpidonov.\nZhizn i Linux"));
        QTest::keyClick(w->form.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w->memo2->toPlainText(), QStringLiteral("Это все, Кирпидонов.\nЖизнь и Linux\n"));
        QCOMPARE(StatusMessage(*w), QStringLiteral("Угадано слов: 2"));
        QCOMPARE(MarkedTexts(*w),
                 (QStringList{QStringLiteral("все"), QStringLiteral("Кирпидонов")}));
        QVERIFY(w->Action("Save2")->isEnabled());

        // A change of the result takes the marks away; Recode leaves none and says nothing.
        w->memo2->appendPlainText(QStringLiteral("x"));
        QVERIFY(MarkedTexts(*w).isEmpty());
        w->Action("FromLatin1")->trigger();
        QCOMPARE(MarkedTexts(*w).size(), 2);
        w->memo1->setPlainText(QStringLiteral("Щука"));
        w->Action("Recode2")->trigger();
        QCOMPARE(w->memo2->toPlainText(), QStringLiteral("Shchuka\n"));
        QCOMPARE(StatusMessage(*w), QString());
        QVERIFY(MarkedTexts(*w).isEmpty());
    }

    // The rules in force include their context rules, and a change of those alone is seen.
    void readsBackWithTheContextRulesInForce() {
        auto w = folder_->OpenWindow();
        const Scheme& wikipedia = *FindScheme("wikipedia");
        ActiveRules = MakeSchemeRules(wikipedia);
        ActiveChoices.context = MakeSchemeContext(wikipedia);
        w->Focus(w->memo1);
        w->memo1->setPlainText(QStringLiteral("Yelena, Elektrichka, Ilyich"));
        QTest::keyClick(w->form.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w->memo2->toPlainText(), QStringLiteral("Елена, Электричка, Ильич\n"));

        ActiveChoices.context = {};
        w->Action("FromLatin1")->trigger();
        const QString withoutContext = w->memo2->toPlainText();
        QVERIFY2(!withoutContext.startsWith(QStringLiteral("Елена")), qPrintable(withoutContext));
        QVERIFY2(!withoutContext.endsWith(QStringLiteral("Ильич\n")), qPrintable(withoutContext));
    }

private:
    std::unique_ptr<TestFolder> folder_;
};

} // namespace miravesk::testing

QTEST_MAIN(miravesk::testing::ReverseCommandTest)
#include "ReverseCommandTest.moc"
