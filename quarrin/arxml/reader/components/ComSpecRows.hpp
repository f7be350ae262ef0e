/*
 * Macros that each expand to one scope-table row, pairing the tag of a com-spec child with its
 * treatment. The references and the timeout go to a member function of the reader when their
 * element ends, while the flags, the queue length and the alive timeout are leaf rows that state
 * value kind, value class and target role in place. portNames and valueNames are looked up where a
 * macro is used, so the using file must have both in view. No row ends in a comma; the table
 * writes it.
 */
#pragma once
// The rows of the com-spec children both schemas read alike, for the com-spec tables each reader
// gives (components/ReaderComSpecs.cpp, reader3/Reader3Components.cpp). Like the row makers, they
// expect the alias Impl for the reader whose table names them.
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"

#define QZ_DATA_ELEMENT_ROW QZ_LEAVE(tags::kDataElementRef, postProcessDataElementRef)
// Shares its handler with QZ_DATA_ELEMENT_ROW, so a change to postProcessDataElementRef reaches
// parameter references too.
#define QZ_PARAMETER_ROW QZ_LEAVE(tags::kParameterRef, postProcessDataElementRef)
#define QZ_OPERATION_ROW QZ_LEAVE(tags::kOperationRef, postProcessOperationRef)
#define QZ_TIMEOUT_ROW QZ_LEAVE(tags::kTimeout, postProcessTimeout)
// The last argument is text, not a member function as in the QZ_LEAVE rows.
#define QZ_END_TO_END_ROW                                                                                        \
    QZ_LEAF(tags::kUsesEndToEndProtection, Boolean, valueNames::kBoolean,                                    \
            portNames::DataSenderPortComSpec::kRoleUsesEndToEndProtection, true, "postProcessEndToEndProtection")
#define QZ_QUEUE_LENGTH_ROW                                                                                      \
    QZ_LEAF(tags::kQueueLength, Attribute, valueNames::kInteger, portNames::ServerPortComSpec::kRoleQueueLength, \
            true, "postProcessQueueLength")
#define QZ_ALIVE_TIMEOUT_ROW                                                                                     \
    QZ_LEAF(tags::kAliveTimeout, Attribute, valueNames::kDouble,                                               \
            portNames::DataReceiverNonqueuedPortComSpec::kRoleAliveTimeout, true, "postProcessAliveTimeout")
#define QZ_ENABLE_UPDATE_ROW                                                                                     \
    QZ_LEAF(tags::kEnableUpdate, Boolean, valueNames::kBoolean,                                                \
            portNames::DataReceiverNonqueuedPortComSpec::kRoleEnableUpdate, true, "postProcessEnableUpdate")
#define QZ_HANDLE_NEVER_RECEIVED_ROW                                                                             \
    QZ_LEAF(tags::kHandleNeverReceived, Boolean, valueNames::kBoolean,                                         \
            portNames::DataReceiverNonqueuedPortComSpec::kRoleHandleNeverReceived, true,                       \
            "postProcessHandleNeverReceived")
