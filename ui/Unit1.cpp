#include "Unit1.h"

namespace miravesk {

RuleTable DefaultRules;
RuleTable ActiveRules;

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName("Form1");
    setWindowTitle(QStringLiteral("Miravesk"));
    resize(411, 274);
}

TForm1::~TForm1() = default;

} // namespace miravesk
