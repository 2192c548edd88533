/*
 * Registers for loading progress, which its handler ignores; the destructor unregisters too, so
 * the registration does not outlive the window.
 */
#include "ui/LoadingWindow.h"

#include "core/Send.h"

LoadingWindow::~LoadingWindow() {
    ClearMsg();
}

void LoadingWindow::InitMsg() {
    Send::RegisterMsg(SendType::LoadingProgress, this, &LoadingWindow::OnLoadingProgress);
}

void LoadingWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::LoadingProgress, this, &LoadingWindow::OnLoadingProgress);
}

void LoadingWindow::OnLoadingProgress(const Payload&) {}
