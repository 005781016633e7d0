'use strict';
// Cloud functions of the local backend, reached at <root>functions/<name>.

// Greets, by name when the request carries a non-empty "name".
Parse.Cloud.define('hello', (request) => {
    const name = request.params.name;
    if (typeof name === 'string' && name !== '') return `Hello ${name} from ZP Cat`;
    return 'Hello from ZP Cat';
});

// Answers the request's "value" as the result, whatever its JSON kind; without one the reply
// has no "result" member at all. Lets client tests see every kind of reply.
Parse.Cloud.define('echo', (request) => request.params.value);

// The installation records of one installation id, for the game's start-up sync. Runs with the
// master key here so that the game's copy needs none: it answers only what the sync needs (the
// object id and the installation id), never tokens or other installations.
Parse.Cloud.define('zpFindInstallation', async (request) => {
    const installationId = request.params.installationId;
    if (typeof installationId !== 'string' || installationId === '' ||
        installationId.length > 64) {
        throw new Parse.Error(Parse.Error.INVALID_QUERY, 'installationId must be a short text');
    }
    const query = new Parse.Query(Parse.Installation);
    query.equalTo('installationId', installationId);
    query.limit(10);
    const found = await query.find({ useMasterKey: true });
    return found.map((record) => ({
        objectId: record.id,
        installationId: record.get('installationId'),
    }));
});

// Installations are read with the master key only (the server's own code and tools). A client
// with the REST key may create and update a record, but neither list nor fetch one.
Parse.Cloud.beforeFind(Parse.Installation, (request) => {
    if (!request.master) {
        throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, 'installations are not readable');
    }
});
