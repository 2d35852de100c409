// Recorded element trees (templates, REPEAT bodies, collection content) as their users see them:
// a tree that can be replayed into an element handler, the paused replay of one instance, and the
// map of a recorder's trees by name.
#pragma once

#include "Pellix/Containers/INamedAttributes.h"
#include "Pellix/Serialization/ISerializable.h"
#include "Pellix/SkinEngine/IParserElementHandler.h"

namespace Pellix
{
namespace SkinEngine
{

class IParsedTemplateInstance
{
public:
	// Replays the rest of the body after the inner-content element; true when the replay finished.
	virtual bool Resume() = 0;
	virtual ~IParsedTemplateInstance() {}
};

class IParsedTemplate
{
public:
	// Replays the body with the template's defaults overridden by the attributes, up to the
	// inner-content element. Null when the whole body was replayed; otherwise the paused instance,
	// owned by the caller, which resumes it at the instance element's end.
	virtual IParsedTemplateInstance* Instantiate(const Containers::IConstNamedAttributes& attributes,
	                                             IParserElementHandler* handler) = 0;
	// How many replays of this template are running (nested instantiations and resumes).
	virtual int GetInstantiationDepth() const = 0;
	virtual ~IParsedTemplate() {}
};

class IParsedTemplatesMap : public virtual Serialization::ISerializable
{
public:
	// Leaves the template in the map; null when there is none of that name.
	virtual IParsedTemplate* FindTemplate(const char* name) const = 0;
	// Removes the template from the map and hands it to the caller, who deletes it.
	virtual IParsedTemplate* TakeTemplate(const char* name) = 0;
};

} // namespace SkinEngine
} // namespace Pellix
