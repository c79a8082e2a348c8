#pragma once

class QCoreApplication;

namespace miravesk {

// Qt's own texts (the standard dialogs, the message box buttons, the panes' right-click menu)
// in Russian, as the rest of the interface, whatever the locale. Returns false when Qt's Russian
// translation is not installed; those texts then stay in English.
bool LoadQtRussianTranslation(QCoreApplication& app);

// Qt's standard dialogs keep their history, last folder and custom colours in a settings file
// of Qt's own in the user's configuration folder. The program remembers its folders itself and
// keeps no configuration file but its settings, so that state is never written.
void KeepQtDialogStateUnsaved();

// Both of the above; called once at start, before any window is made.
void SetUpApplication(QCoreApplication& app);

} // namespace miravesk
