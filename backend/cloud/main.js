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
