// Element handlers are member functions of a reader (the SKIN elements handler, the skin UI factory):
// these wrap one member and its object into the command the skin parser runs at each begin or end
// tag of the element.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/SkinEngine/CSkinParser.h"

namespace Pellix
{
namespace SkinEngine
{

// The parser takes the command over: a later registration of the name replaces it, and a null name
// deletes it at once and gives false.
template <class Handler>
bool RegisterElementBeginHandler(CSkinParser& parser, const char* name, Handler* handler,
                                 bool (Handler::*member)(const Containers::IConstNamedAttributes&))
{
	return parser.RegisterElementBeginHandler(
	    name, new Core::TArgReturnCommand<Handler, bool, const Containers::IConstNamedAttributes&>(handler,
	                                                                                               member));
}

template <class Handler>
bool RegisterElementEndHandler(CSkinParser& parser, const char* name, Handler* handler,
                               bool (Handler::*member)())
{
	return parser.RegisterElementEndHandler(name, new Core::TReturnCommand<Handler, bool>(handler, member));
}

} // namespace SkinEngine
} // namespace Pellix
