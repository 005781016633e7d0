'use strict';
// Local Parse Server for development, online play and the integration tests. Serves the REST API
// at http://127.0.0.1:<port>/1/ on loopback only, with the application id and REST key of the
// game's settings file and the master key of the backend's own file (the game holds none).
// Usage: node server.js --settings FILE --keys FILE --port N; the database address comes in
// ZPCAT_DATABASE_URI so that its password stays out of the process list.
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const { parseArgs } = require('node:util');
const express = require('express');
const { ParseServer } = require('parse-server');

const HOST = '127.0.0.1';
const MOUNT_PATH = '/1';

function fail(message) {
    console.error(`zpcat-backend: ${message}`);
    process.exit(1);
}

function readOptions() {
    const { values } = parseArgs({
        options: { settings: { type: 'string' }, keys: { type: 'string' }, port: { type: 'string' } },
    });
    const port = Number(values.port);
    if (!values.settings || !values.keys || !Number.isInteger(port) || port < 1 || port > 65535) {
        fail('usage: node server.js --settings FILE --keys FILE --port N');
    }
    const databaseURI = process.env.ZPCAT_DATABASE_URI;
    if (!databaseURI) fail('ZPCAT_DATABASE_URI is not set');
    const readJson = (file) => {
        try {
            return JSON.parse(fs.readFileSync(file, 'utf8'));
        } catch (err) {
            return fail(`cannot read ${file}: ${err.message}`);
        }
    };
    // The game configures its client with the production set, so that is the one served.
    const game = readJson(values.settings).production || {};
    const keys = { appId: game.appId, restKey: game.restKey, masterKey: readJson(values.keys).masterKey };
    for (const [name, file] of [['appId', values.settings], ['restKey', values.settings],
                                ['masterKey', values.keys]]) {
        if (typeof keys[name] !== 'string' || keys[name] === '') fail(`${file} has no ${name}`);
    }
    return { port, databaseURI, keys };
}

async function main() {
    const { port, databaseURI, keys } = readOptions();
    const parse = new ParseServer({
        appId: keys.appId,
        restAPIKey: keys.restKey,
        masterKey: keys.masterKey,
        masterKeyIps: ['127.0.0.1', '::1'],
        // Nobody needs the maintenance key here; a fresh one each run keeps it unusable.
        maintenanceKey: crypto.randomBytes(24).toString('hex'),
        databaseURI,
        serverURL: `http://${HOST}:${port}${MOUNT_PATH}`,
        cloud: path.join(__dirname, 'cloud', 'main.js'),
        // Files and logs land in ./files and ./logs of the working folder, the state folder.
        filesAdapter: { module: '@parse/fs-files-adapter' },
        enableInsecureAuthAdapters: false,
        allowClientClassCreation: false,
        encodeParseObjectInCloudFunction: true,
        pages: { enableRouter: true },
    });
    await parse.start();

    const app = express();
    app.use(MOUNT_PATH, parse.app);
    const httpServer = app.listen(port, HOST, () => {
        console.log(`zpcat-backend: REST root http://${HOST}:${port}${MOUNT_PATH}/`);
    });
    httpServer.on('error', (err) => fail(`cannot listen on ${HOST}:${port}: ${err.message}`));

    const shutdown = (signal) => {
        console.log(`zpcat-backend: ${signal}, shutting down`);
        httpServer.close();
        parse.handleShutdown().then(
            () => process.exit(0),
            () => process.exit(1),
        );
    };
    process.on('SIGTERM', () => shutdown('SIGTERM'));
    process.on('SIGINT', () => shutdown('SIGINT'));
}

main().catch((err) => fail(`start failed: ${err && err.message ? err.message : err}`));
