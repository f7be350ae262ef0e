#pragma once
// The library's module exports, found by name by the loader: ZLInitialize_quarrin registers the
// script classes and package functions of "Velmora.metamodel.arplatform" once per process;
// ZLTerminate_quarrin does nothing.
extern "C" {
void ZLInitialize_quarrin();
void ZLTerminate_quarrin();
}
