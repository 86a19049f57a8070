// The settings dialog on Qt: the window, its widgets built from the control table, showing the
// settings form's state and handing what the user does to the form.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <string>

#include "app/Warning.h"
#include "dialog/DialogControls.h"
#include "ports/ProgramEnd.h"
#include "qtlayer/ScreenMetrics.h"
#include "settings/SettingsControls.h"
#include "settings/SettingsForm.h"

class QMessageBox;
class TextStore;
struct Variables;

class frmSettings : public QDialog, private SettingsWindow, private ProgramEnd {
    Q_OBJECT

public:
    // endProgram ends the program at once; it is called exactly once, when the dialog unloads.
    frmSettings(Variables& variables, TextStore& store, std::function<void()> endProgram,
                WarningSink warn, QWidget* parent = nullptr);
    ~frmSettings() override;

    bool Ended() const { return form_.Ended(); }
    const SettingsForm& Form() const { return form_; }
    // The message shown after a failed save, while it is open.
    QMessageBox* SaveErrorBox() const;
    // The notice that the stored settings could not be read, and the question whether OK may
    // replace them, while they are open.
    QMessageBox* UnreadableNotice() const;
    QMessageBox* ReplaceQuestion() const;

public slots:
    void reject() override;  // Esc

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Enter, wherever the focus is, goes to the form's rule.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowApplicationIcon(ControlId picture) override;
    void ControlChanged(ControlId control) override;
    void ShowSaveFailed(const std::string& location) override;
    void ShowStoreUnreadable(const std::string& notice) override;
    void AskToReplaceStore(const std::string& question) override;
    // ProgramEnd
    void EndProgram(int status) override;

    std::function<void()> endProgram_;
    WarningSink warn_;
    ScreenMetrics metrics_;
    QPointer<QMessageBox> saveError_;
    QPointer<QMessageBox> unreadableNotice_;
    QPointer<QMessageBox> replaceQuestion_;
    DialogControls controls_;
    SettingsForm form_;
};
