#pragma once

// What a dialog's modal showing returns.
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };
