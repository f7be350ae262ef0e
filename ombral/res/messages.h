/* The launcher's string resources: one row per string, read by the resource script (both string
   tables) and by the program, so that an id and its text are written once. Plain C preprocessor
   only, as the resource compiler reads it. */
#ifndef OMBRAL_MESSAGES_H
#define OMBRAL_MESSAGES_H

#define OMBRAL_IDS_CAPTION 109
#define OMBRAL_IDS_ROOT_NOT_FOUND 110
#define OMBRAL_IDS_ROOT_NOT_TARVO 111
#define OMBRAL_IDS_ARCHIVES_NOT_FOUND 112
#define OMBRAL_IDS_NO_TARVO 113
#define OMBRAL_IDS_NO_CURRENT_FOLDER 114
#define OMBRAL_IDS_START_FAILED 115
#define OMBRAL_IDS_DOUBLE_QUOTE 116

#define OMBRAL_STRINGS(X) \
  X(OMBRAL_IDS_CAPTION, "Support Software Installer Error") \
  X(OMBRAL_IDS_ROOT_NOT_FOUND, "The folder provided with -tarvoroot does not exist.") \
  X(OMBRAL_IDS_ROOT_NOT_TARVO, "The folder provided with -tarvoroot does not appear to be a valid TARVO folder.") \
  X(OMBRAL_IDS_ARCHIVES_NOT_FOUND, "The folder provided with -archives does not exist.") \
  X(OMBRAL_IDS_NO_TARVO, "System does not have the required TARVO version to start the support package installation.") \
  X(OMBRAL_IDS_NO_CURRENT_FOLDER, "Error occurred while getting default archives folder.") \
  X(OMBRAL_IDS_START_FAILED, "Error occurred while starting TARVO.") \
  X(OMBRAL_IDS_DOUBLE_QUOTE, "An option value contains a double-quote character.")

#endif
