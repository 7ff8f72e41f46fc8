/*
 * Defines the logging category lcUpload under the name quoven.upload.
 */
#include "core/upload/UploadLog.h"

Q_LOGGING_CATEGORY(lcUpload, "quoven.upload")
