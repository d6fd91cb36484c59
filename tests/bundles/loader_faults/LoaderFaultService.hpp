#pragma once
// The one service of the loader fault bundles, never made: their libraries fail before it could be.
#include "bundles/handler_service/PlainHandlerService.hpp"

class LoaderFaultService : public testsupport::PlainHandlerService {};
