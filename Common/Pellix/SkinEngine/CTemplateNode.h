// The recorded element trees of templates, REPEAT bodies and collection content, and the replay of
// one tree into an element handler, which may pause at the inner-content element and resume later.
#pragma once

#include "Pellix/Containers/CNamedAttributes.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/SkinEngine/IParsedTemplate.h"

#include <memory>
#include <vector>

namespace Pellix
{
namespace SkinEngine
{

class CParsedTemplateNodeInstance;

// One recorded element: its name (never substituted), a copy of its attributes and its children.
class CTemplateNode : public virtual Serialization::ISerializable
{
public:
	// Recorded trees are replayed recursively, so the recorders and the reader of stored trees keep
	// them at most this deep.
	static const int kMaxDepth = 256;
	// Substitution never makes an attribute value longer than this, so chains of variables or
	// template attributes cannot grow a value without limit.
	static const int32_t kMaxValueLength = 1 << 20;

	CTemplateNode(const char* name, const Containers::IConstNamedAttributes* attributes);
	~CTemplateNode() override;

	bool Serialize(Serialization::IWriteDataStream& stream) const override;
	bool DeSerialize(const Serialization::IReadDataStream& stream) override;
	// Replays this element and its children; null when the replay finished, otherwise the instance
	// paused at an inner-content element (owned by the caller).
	virtual CParsedTemplateNodeInstance* CreateInstance(const Containers::IConstNamedAttributes& resolver,
	                                                    IParserElementHandler* handler);

	const Core::CCharString& GetName() const { return m_Name; }
	void SetName(const char* name) { m_Name.Assign(name); }
	const Containers::CNamedAttributes& GetAttributes() const { return m_Attributes; }
	Containers::CNamedAttributes& GetAttributes() { return m_Attributes; }
	size_t GetChildrenCount() const { return m_Children.size(); }
	CTemplateNode* GetChild(size_t index) const { return m_Children[index].get(); }
	// Takes ownership of the child.
	void AddChild(CTemplateNode* child);

	// Reads a stored node whose depth in its tree is depth (0 for a root).
	bool ReadNode(const Serialization::IReadDataStream& stream, int depth);

protected:
	Core::CCharString m_Name;
	Containers::CNamedAttributes m_Attributes;
	std::vector<std::unique_ptr<CTemplateNode>> m_Children;
};

// The place of an instance's own children inside a template body (TEMPLATE_INNER_CONTENT).
class CTemplateContentNode : public CTemplateNode
{
public:
	using CTemplateNode::CTemplateNode;
	// The pause point: returns an instance without replaying anything.
	CParsedTemplateNodeInstance* CreateInstance(const Containers::IConstNamedAttributes& resolver,
	                                            IParserElementHandler* handler) override;
};

// A recorded template: the name is the template's id, the attributes its defaults, the children
// the top-level elements of its body.
class CTemplateRootNode : public CTemplateNode, public virtual IParsedTemplate
{
public:
	CTemplateRootNode(const char* name, const Containers::IConstNamedAttributes* attributes);

	IParsedTemplateInstance* Instantiate(const Containers::IConstNamedAttributes& attributes,
	                                     IParserElementHandler* handler) override;
	int GetInstantiationDepth() const override { return m_Depth; }

private:
	friend class CParsedTemplateRootNodeInstance;
	int m_Depth;
};

// The replay state of one recorded element.
class CParsedTemplateNodeInstance
{
public:
	CParsedTemplateNodeInstance(IParserElementHandler* handler, const CTemplateNode* node);
	virtual ~CParsedTemplateNodeInstance();
	// The first call begins the element; every call replays children until one pauses. True when
	// the element has ended.
	virtual bool Replay(const Containers::IConstNamedAttributes& resolver);

protected:
	// Replays the children from the next one on; true when none is left paused.
	bool ReplayChildren(const Containers::IConstNamedAttributes& resolver);

	IParserElementHandler* m_Handler;
	const CTemplateNode* m_Node;
	size_t m_NextChild;
	std::unique_ptr<CParsedTemplateNodeInstance> m_Pending;
};

class CParsedTemplateContentNodeInstance : public CParsedTemplateNodeInstance
{
public:
	using CParsedTemplateNodeInstance::CParsedTemplateNodeInstance;
	bool Replay(const Containers::IConstNamedAttributes& resolver) override;
};

// The replay of a whole template body with the instance attributes as the resolver.
class CParsedTemplateRootNodeInstance : public CParsedTemplateNodeInstance,
                                        public virtual IParsedTemplateInstance
{
public:
	CParsedTemplateRootNodeInstance(IParserElementHandler* handler, CTemplateRootNode* root,
	                                const Containers::IConstNamedAttributes& attributes);
	// Counts itself in the template's depth while it runs, so that a template instantiating itself
	// after its inner content is bounded like one that does so before it.
	bool Resume() override;

private:
	CTemplateRootNode* m_Root;
	Containers::CNamedAttributes m_Attributes;
};

} // namespace SkinEngine
} // namespace Pellix
